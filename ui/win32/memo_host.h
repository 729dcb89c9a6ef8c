#pragma once
// The text area's window on Windows. The system's multi-line EDIT control
// fixes its alignment, scroll bars and wrapping when it is made, so changing
// one of them means making a new EDIT. A plain host window holds the EDIT
// and keeps it filling its client area: the control's handle is the host's
// and never changes, and, being the EDIT's parent, the host answers the
// EDIT's colour requests with the text area's own colours.
//
// Include the project's headers before this one (<windows.h> would otherwise
// define names of vcl/application.h as macros first).

#include "vcl/alignment.h"
#include "vcl/color.h"
#include "vcl/font.h"

#include <windows.h>

#include <cstddef>

// The settings an EDIT takes only when it is made.
struct EditShape {
    TAlignment alignment = taLeftJustify;
    bool verticalBar = false;
    bool horizontalBar = false;
    bool wordWrap = true;
};

class MemoHost {
public:
    // Makes a host window with an empty EDIT inside, as a child of `parent`,
    // or of a hidden window of its own while it has none. The host object
    // lives as long as the window and goes with it.
    static HWND Create(HWND parent);
    // The host object of a window that Create made.
    static MemoHost& Of(HWND host);

    HWND Edit() const { return edit_; }

    // Makes the EDIT anew in `shape` (throws when the system cannot). The text, font, colours, focus, limit
    // and repainting state stay; caret, selection, scroll position and undo
    // start afresh, as in any new EDIT.
    void Reshape(const EditShape& shape);
    // Whether Tab types a tab character rather than moving the focus.
    void SetWantTabs(bool value) { wantTabs_ = value; }
    // The largest text, in bytes, the user can type into; see the .cpp on
    // what the systems make of the largest values.
    void SetLimit(std::size_t bytes);
    // The background behind and around the text, and the text's colour.
    void SetColors(TColor background, TColor text);
    void SetFont(const TFont& font);
    // Repainting off and on; on again repaints the whole field once.
    void SetRedraw(bool on);

private:
    explicit MemoHost(HWND host);
    ~MemoHost();
    static LRESULT CALLBACK HostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK EditProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                     DWORD_PTR host);
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT AnswerColorRequest(HDC dc);
    HWND MakeEdit() const;

    HWND host_;
    HWND edit_ = nullptr;
    EditShape shape_;
    bool wantTabs_ = false;
    bool redraw_ = true;
    std::size_t limit_ = 0;
    // System colours are looked up at each paint, so they follow the desktop.
    TColor background_ = clWindow;
    TColor text_ = clWindowText;
    // The brush of a plain background colour; system colours use the
    // system's own brushes.
    HBRUSH brush_ = nullptr;
    HFONT font_ = nullptr;
};

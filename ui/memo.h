#pragma once
// TMemo: the multi-line text area. Its text is bytes with CR LF line breaks;
// wrapping is display only. One alignment, font and background colour apply
// to the whole text.

#include "vcl/alignment.h"
#include "vcl/control.h"

#include <cstddef>
#include <string>
#include <vector>

enum TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };

class TMemo : public TWinControl {
public:
    explicit TMemo(TComponent* AOwner);

    // ---- the text as bytes ----
    // Length of the whole text in bytes, each line break counted as two.
    std::size_t GetTextLen() const;
    // The whole text: CR LF wherever a line was broken, nothing at wrap points.
    std::string GetText() const;
    // Makes the bytes in front of the first NUL the whole text, in one step:
    // caret at the start, first line at the top, undo history empty. False
    // (and nothing changed) when the text is more than the area can hold.
    bool SetTextBuf(const char* text);
    // Empties the text; the caret goes to the start and undo is emptied.
    void ClearText();
    // Repainting off and on; switching it on repaints once.
    void BeginUpdate();
    void EndUpdate();
    // The stored lines of the definition: each line followed by CR LF.
    void SetLines(const std::vector<std::string>& lines);

    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment value);

    TScrollStyle ScrollBars() const { return scrollBars_; }
    void SetScrollBars(TScrollStyle value);
    bool WantTabs() const { return wantTabs_; }
    void SetWantTabs(bool value);
    bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool value);

    bool HasFocus() const;
    void SetFocus();

protected:
    void FontChanged() override;
    void ColorChanged() override;

private:
    TAlignment alignment_ = taLeftJustify;
    TScrollStyle scrollBars_ = ssNone;
    bool wantTabs_ = false;
    bool wordWrap_ = true;
    int updateCount_ = 0;
};

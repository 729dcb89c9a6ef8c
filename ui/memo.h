#pragma once
// TMemo: the multi-line text area. Its text is bytes of the system code page
// with CR LF line breaks; wrapping is display only. One alignment, font and
// background colour apply to the whole text.

#include "engine/text_store.h"
#include "vcl/alignment.h"
#include "vcl/control.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

enum TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };

// The most text, in bytes, that the text area holds: the largest length a
// 32-bit platform's multi-line field allows, 2 GiB less one byte.
constexpr std::size_t MemoCapacity = 0x7FFFFFFF;

class TMemo : public TWinControl {
public:
    explicit TMemo(TComponent* AOwner);

    // ---- the text as bytes ----
    // Length of the whole text in bytes, each line break counted as two.
    std::size_t GetTextLen() const;
    // The whole text: CR LF wherever a line was broken, nothing at wrap points.
    std::string GetText() const;
    // The text's pieces as they are now, without a copy: readable on any
    // thread for as long as the snapshot is kept, whatever is typed meanwhile.
    TextSnapshot Snapshot() const;
    // Makes the bytes in front of the first NUL the whole text, in one step:
    // caret at the start, first line at the top, undo history empty. False,
    // with the text as it was, when the text is larger than Capacity().
    bool SetTextBuf(const char* text);
    // The same for `bytes` (which hold no NUL, and CR only in CR LF), taken
    // over without a copy.
    bool SetText(std::string&& bytes);
    // The same, with a plan of the bytes' chunks made as they were read
    // (the text area then need not go over them again; a back end without
    // chunks ignores it).
    bool SetText(std::string&& bytes, ChunkPlan&& plan);
    // True when GetText() would give exactly `bytes`; stops at the first
    // difference without making the whole text.
    bool TextEquals(std::string_view bytes) const;
    // Empties the text; the caret goes to the start and undo is emptied.
    void ClearText();
    // Repainting off and on; switching it on repaints once.
    void BeginUpdate();
    void EndUpdate();
    // The stored lines of the definition: each line followed by CR LF.
    void SetLines(const std::vector<std::string>& lines);

    std::size_t Capacity() const { return capacity_; }
    void SetCapacity(std::size_t bytes) { capacity_ = bytes; }

    TAlignment Alignment() const { return alignment_; }
    // A new alignment applies to every displayed line; caret, selection,
    // scroll position and undo history start afresh, as when the text area
    // is made anew. Text, font, colour and focus stay.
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
    void ApplyPalette();
    void ResetView();

    // The back end's part of the shared rules in memo.cpp: puts in text that
    // is known to fit (its length already checked against Capacity()).
    bool PutText(const char* text, std::size_t length);
    bool PutText(std::string&& bytes, ChunkPlan&& plan);
    // Repainting off, or on again with one repaint.
    void SetRepainting(bool on);
    // Shows the text in Font(), and the background and text in Color() and
    // Font().Color.
    void ShowFont();
    void PaintColors();

    TAlignment alignment_ = taLeftJustify;
    TScrollStyle scrollBars_ = ssNone;
    bool wantTabs_ = false;
    bool wordWrap_ = true;
    int updateCount_ = 0;
    bool applyingPalette_ = false;
    std::size_t capacity_ = MemoCapacity;
};

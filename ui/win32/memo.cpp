// TMemo on Windows: the system's multi-line EDIT control, inside a host
// window that keeps the control's handle while the EDIT is made anew (see
// memo_host.h).

#include "ui/memo.h"

#include "ui/win32/memo_edit_text.h"
#include "ui/win32/memo_host.h"
#include "vcl/code_page.h"

#include <cstring>

namespace {

MemoHost& Host(const TMemo* memo)
{
    return MemoHost::Of(memo->Handle());
}

HWND Edit(const TMemo* memo)
{
    return Host(memo).Edit();
}

EditShape ShapeOf(const TMemo& memo)
{
    EditShape shape;
    shape.alignment = memo.Alignment();
    shape.verticalBar = memo.ScrollBars() == ssVertical || memo.ScrollBars() == ssBoth;
    shape.horizontalBar = memo.ScrollBars() == ssHorizontal || memo.ScrollBars() == ssBoth;
    shape.wordWrap = memo.WordWrap();
    return shape;
}

} // namespace

TMemo::TMemo(TComponent* AOwner) : TWinControl(AOwner, MemoHost::Create(nullptr))
{
    Host(this).SetLimit(MemoCapacity);
    Host(this).SetFont(Font());
    SetColor(clWindow);
}

std::size_t TMemo::GetTextLen() const
{
    return EditTextLength(Edit(this));
}

std::string TMemo::GetText() const
{
    return EditText(Edit(this));
}

// The EDIT keeps its text to itself: the snapshot is a copy, made on the
// window's thread, that later typing does not touch.
TextSnapshot TMemo::Snapshot() const
{
    TextStore store(SystemCodePage());
    store.Adopt(GetText());
    return store.Snapshot();
}

bool TMemo::SetTextBuf(const char* text)
{
    if (std::strlen(text) > capacity_)
        return false;
    return SetEditText(Edit(this), text);
}

bool TMemo::SetText(std::string&& bytes)
{
    return SetTextBuf(bytes.c_str());
}

bool TMemo::TextEquals(std::string_view bytes) const
{
    return GetTextLen() == bytes.size() && GetText() == bytes;
}

void TMemo::ClearText()
{
    SetEditText(Edit(this), "");
}

void TMemo::BeginUpdate()
{
    if (updateCount_++ == 0)
        Host(this).SetRedraw(false);
}

void TMemo::EndUpdate()
{
    if (updateCount_ > 0 && --updateCount_ == 0)
        Host(this).SetRedraw(true);
}

void TMemo::SetLines(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    SetTextBuf(text.c_str());
}

// Caret, selection, scroll position and undo start afresh with the new EDIT.
void TMemo::ResetView()
{
    Host(this).Reshape(ShapeOf(*this));
}

void TMemo::SetAlignment(TAlignment value)
{
    if (value == alignment_)
        return;
    alignment_ = value;
    ResetView();
}

void TMemo::SetScrollBars(TScrollStyle value)
{
    if (value == scrollBars_)
        return;
    scrollBars_ = value;
    ResetView();
}

void TMemo::SetWantTabs(bool value)
{
    if (value == wantTabs_)
        return;
    wantTabs_ = value;
    Host(this).SetWantTabs(wantTabs_);
}

void TMemo::SetWordWrap(bool value)
{
    if (value == wordWrap_)
        return;
    wordWrap_ = value;
    ResetView();
}

bool TMemo::HasFocus() const
{
    return GetFocus() == Edit(this);
}

void TMemo::SetFocus()
{
    ::SetFocus(Edit(this));
}

void TMemo::FontChanged()
{
    Host(this).SetFont(Font());
    ApplyPalette();
}

void TMemo::ColorChanged()
{
    ApplyPalette();
}

// The background in the memo's colour, the text in its font's colour; the
// selection keeps the system's colours.
void TMemo::ApplyPalette()
{
    if (applyingPalette_)
        return;
    applyingPalette_ = true;
    Host(this).SetColors(Color(), Font().Color);
    applyingPalette_ = false;
}

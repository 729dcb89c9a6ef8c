// TMemo on Windows: the system's multi-line EDIT control, inside a host
// window that keeps the control's handle while the EDIT is made anew (see
// memo_host.h).

#include "ui/memo.h"

#include "ui/win32/memo_edit_text.h"
#include "ui/win32/memo_host.h"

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
// window's thread, that later typing does not touch. Its bytes are the
// field's exactly, lone line breaks included: Save writes what it holds.
TextSnapshot TMemo::Snapshot() const
{
    return TextSnapshot::Of(GetText());
}

bool TMemo::PutText(const char* text, std::size_t)
{
    return SetEditText(Edit(this), text);
}

// The edit field keeps its own copy: a plan of the store's chunks is of no use.
bool TMemo::PutText(std::string&& bytes, ChunkPlan&&)
{
    return SetEditText(Edit(this), bytes.c_str());
}

bool TMemo::TextEquals(std::string_view bytes) const
{
    return GetTextLen() == bytes.size() && GetText() == bytes;
}

void TMemo::SetRepainting(bool on)
{
    Host(this).SetRedraw(on);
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

void TMemo::ShowFont()
{
    Host(this).SetFont(Font());
}

// The background in the memo's colour, the text in its font's colour; the
// selection keeps the system's colours.
void TMemo::PaintColors()
{
    Host(this).SetColors(Color(), Font().Color);
}

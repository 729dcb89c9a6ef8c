// MemoView's edits and undo. Every change of the text goes through Replace,
// so the store, the undo log, the layout, the view and the listeners always
// hear of it in the same order.

#include "engine/outside_text.h"
#include "ui/qt/memo/layout.h"
#include "ui/qt/memo/view.h"

#include <algorithm>

// ---- editing as the user does it ----

void MemoView::InsertText(const QString& text, EditKind kind)
{
    CommitPreedit();
    InsertBytes(Encoded(text), kind);
}

void MemoView::InsertBytes(const TextSnapshot& bytes, EditKind kind)
{
    const std::size_t start = SelectionStart();
    const std::size_t end = SelectionEnd();
    if (bytes.Empty() && start == end)
        return;
    const std::size_t caret = start + bytes.Size();
    ReplacePieces(start, end - start, bytes, kind, {caret, caret});
}

void MemoView::DeleteSelection()
{
    CommitPreedit();
    if (!HasSelection())
        return;
    const std::size_t start = SelectionStart();
    Replace(start, SelectionEnd() - start, {}, EditKind::Other, {start, start});
}

// ---- undo ----

bool MemoView::CanUndo() const
{
    return undo_.CanUndo();
}

bool MemoView::CanRedo() const
{
    return undo_.CanRedo();
}

void MemoView::Undo()
{
    CommitPreedit();
    ShowUndoStep(undo_.Undo(store_));
}

void MemoView::Redo()
{
    CommitPreedit();
    ShowUndoStep(undo_.Redo(store_));
}

void MemoView::ShowUndoStep(const std::optional<UndoResult>& result)
{
    if (!result)
        return;
    for (const ChangeSpan& change : result->changes)
        AfterChange(change.offset, change.removedLength, change.insertedLength);
    SelectAfterEdit(result->selection);
}

void MemoView::ClearUndo()
{
    undo_.Clear();
}

// ---- the one road of every change ----

void MemoView::Replace(std::size_t offset, std::size_t length, std::string_view bytes, EditKind kind,
                       TextSelection after)
{
    ReplacePieces(offset, length, TextSnapshot::Of(std::string(bytes)), kind, after);
}

void MemoView::ReplacePieces(std::size_t offset, std::size_t length, const TextSnapshot& bytes, EditKind kind,
                             TextSelection after)
{
    const TextSelection before = selection_;
    // The log shares the store's chunks: removing a large text and taking
    // the removal back costs no copy of it.
    TextSnapshot removed = store_.Slice(offset, length);
    store_.Replace(offset, length, bytes);
    undo_.Record(kind, {offset, std::move(removed), store_.Slice(offset, bytes.Size())}, before, after);
    AfterChange(offset, length, bytes.Size());
    SelectAfterEdit(after);
}

void MemoView::SelectAfterEdit(TextSelection selection)
{
    const std::size_t size = store_.Size();
    selection_ = {store_.CharacterStart(std::min(selection.anchor, size)),
                  store_.CharacterStart(std::min(selection.caret, size))};
    EnsureCaretVisible();
    RestartBlink();
    viewport()->update();
    TellInputMethod();
    emit SelectionChanged();
}

// The text changed under the view: relayout, keep the top line where it
// was in the text, and tell the listeners.
void MemoView::AfterChange(std::size_t offset, std::size_t removed, std::size_t inserted)
{
    layout_->TextChanged(offset, removed, inserted);
    // Offsets behind the change move with it; the selection only until the
    // caller sets the one after the change.
    auto follow = [&](std::size_t& position) {
        if (position >= offset + removed)
            position = position - removed + inserted;
        else if (position > offset)
            position = offset;
    };
    // Text put in right at the top line's start shows on the top line.
    for (std::size_t* top : {&topOffset_, &topAnchor_}) {
        if (*top > offset)
            follow(*top);
    }
    follow(selection_.anchor);
    follow(selection_.caret);
    // The word of the last double click goes along as the stock field's
    // cursor on it did: what was taken away collapses to where the new
    // bytes end.
    for (std::size_t* position : {&wordAnchorStart_, &wordAnchorEnd_}) {
        if (*position >= offset + removed)
            *position = *position - removed + inserted;
        else if (*position >= offset)
            *position = offset + inserted;
    }
    // Once edits have taken all of it, it no longer steers Shift+click.
    if (wordAnchorStart_ == wordAnchorEnd_)
        selectingWords_ = selectingParagraphs_ = false;
    page_.valid = false;
    desiredX_.reset();
    SnapTop();
    UpdateScrollBar();
    viewport()->update();
    emit TextChanged(offset, removed, inserted);
}

// Text from the keyboard, the clipboard, a drop, an input method or an
// assistive tool in the store's code page: "?" for what the code page cannot
// hold, every line break CR LF, and nothing from the first NUL on. The text
// must never hold what Open would cut (a file's text ends at its first NUL),
// or saving and opening again would lose the rest; and the platform's own
// clipboard text ends there too. Every road of new text into the store comes
// through here, so this is the one place that cuts. (A paste of this
// program's own copy brings the store's bytes as they were, which hold no
// NUL, and needs no encoding.) A large text goes in as pieces encoded one
// slice at a time, which become the store's chunks as they are.
TextSnapshot MemoView::Encoded(const QString& text) const
{
    const std::u16string_view units(reinterpret_cast<const char16_t*>(text.constData()),
                                    static_cast<std::size_t>(text.size()));
    return StoreBytesOfText(store_.Code(), units);
}

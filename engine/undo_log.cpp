#include "engine/undo_log.h"

#include <utility>

namespace {

bool Inserts(const TextChange& change)
{
    return !change.inserted.Empty();
}

bool IsKeyDeletion(EditKind kind)
{
    return kind == EditKind::DeleteBack || kind == EditKind::DeleteForward;
}

// Enter (or a pasted bare line break) is a step the next typed character
// does not continue, unlike a typed character or a paste that ends in text.
bool IsLoneLineBreak(EditKind kind, const TextChange& change)
{
    return kind == EditKind::Other && change.inserted == "\r\n";
}

} // namespace

// ---- recording ----

void UndoLog::Record(EditKind kind, TextChange change, TextSelection, TextSelection)
{
    if (change.removed.Empty() && change.inserted.Empty())
        return;
    const bool afterUndoOfSameSort = SameSortAsUndone(change);
    undone_.clear();
    const bool join = !startNewStep_ && !afterUndoOfSameSort && !done_.empty() &&
                      (groupDepth_ > 0 || JoinsLastStep(kind, change));
    startNewStep_ = false;
    if (join && groupDepth_ == 0) {
        Join(done_.back().changes.back(), std::move(change));
    } else {
        if (!join)
            done_.emplace_back();
        done_.back().changes.push_back(std::move(change));
    }
    done_.back().lastKind = kind;
}

bool UndoLog::JoinsLastStep(EditKind kind, const TextChange& change) const
{
    const Step& step = done_.back();
    const TextChange& last = step.changes.back();
    if (kind == EditKind::Typing) {
        return change.removed.Empty() && Inserts(last) && !IsLoneLineBreak(step.lastKind, last) &&
               change.offset == last.offset + last.inserted.Size();
    }
    if (IsKeyDeletion(kind)) {
        // Only a removal joins a removal: whatever the kind says, a change
        // that inserted bytes is never extended by the bytes removed next.
        return !Inserts(change) && !Inserts(last) && IsKeyDeletion(step.lastKind) &&
               (change.offset == last.offset || change.offset + change.removed.Size() == last.offset);
    }
    return false;
}

bool UndoLog::SameSortAsUndone(const TextChange& change) const
{
    if (undone_.empty())
        return false;
    bool undoneInserts = false;
    for (const TextChange& undone : undone_.back().changes)
        undoneInserts = undoneInserts || Inserts(undone);
    return undoneInserts == Inserts(change);
}

// Typing appends to the inserted bytes; a Delete removes the bytes after
// the last removal (same offset), a Backspace those in front of it.
void UndoLog::Join(TextChange& last, TextChange&& change)
{
    if (Inserts(change)) {
        last.inserted.Append(std::move(change.inserted));
    } else if (change.offset == last.offset) {
        last.removed.Append(std::move(change.removed));
    } else {
        last.removed.Prepend(std::move(change.removed));
        last.offset = change.offset;
    }
}

void UndoLog::BeginStep()
{
    if (groupDepth_++ == 0)
        startNewStep_ = true;
}

void UndoLog::EndStep()
{
    if (groupDepth_ > 0)
        --groupDepth_;
}

void UndoLog::CloseStep()
{
    startNewStep_ = true;
}

void UndoLog::Clear()
{
    done_.clear();
    undone_.clear();
    startNewStep_ = true;
}

// ---- undo and redo ----

bool UndoLog::CanUndo() const
{
    return !done_.empty();
}

bool UndoLog::CanRedo() const
{
    return !undone_.empty();
}

void UndoLog::Apply(TextStore& store, const std::vector<const TextChange*>& changes, bool forward)
{
    auto apply = [&store](const TextChange& change, bool redo) {
        const TextSnapshot& from = redo ? change.removed : change.inserted;
        store.Replace(change.offset, from.Size(), redo ? change.inserted : change.removed);
    };
    std::size_t done = 0;
    try {
        for (; done < changes.size(); ++done)
            apply(*changes[done], forward);
    } catch (...) {
        // Each Replace is whole or nothing: taking back the ones made leaves
        // the text as the step found it. Putting back shared pieces needs
        // little memory, but should it fail too the text is still whole.
        while (done-- > 0)
            apply(*changes[done], !forward);
        throw;
    }
}

std::optional<UndoResult> UndoLog::Undo(TextStore& store)
{
    if (done_.empty())
        return std::nullopt;
    const std::vector<TextChange>& changes = done_.back().changes;
    std::vector<const TextChange*> order;
    for (auto change = changes.rbegin(); change != changes.rend(); ++change)
        order.push_back(&*change);
    Apply(store, order, false);
    UndoResult result;
    for (const TextChange* change : order)
        result.changes.push_back({change->offset, change->inserted.Size(), change->removed.Size()});
    const TextChange& first = changes.front();
    const std::size_t caret = first.offset + first.removed.Size();
    result.selection = {caret, caret};
    undone_.push_back(std::move(done_.back()));
    done_.pop_back();
    return result;
}

std::optional<UndoResult> UndoLog::Redo(TextStore& store)
{
    if (undone_.empty())
        return std::nullopt;
    const std::vector<TextChange>& changes = undone_.back().changes;
    std::vector<const TextChange*> order;
    for (const TextChange& change : changes)
        order.push_back(&change);
    Apply(store, order, true);
    UndoResult result;
    for (const TextChange* change : order)
        result.changes.push_back({change->offset, change->removed.Size(), change->inserted.Size()});
    const TextChange& last = changes.back();
    const std::size_t caret = last.offset + last.inserted.Size();
    result.selection = {caret, caret};
    done_.push_back(std::move(undone_.back()));
    undone_.pop_back();
    return result;
}

#pragma once
// UndoLog: the text area's multi-level undo and redo, grouped into steps as
// the platform's plain-text field groups them:
// - a typed character joins the step before when it goes in right behind the
//   bytes that step inserted last: a typing run, and typing straight after a
//   replaced selection, a paste or an input method's commit. A line break
//   that was a whole step of its own (Enter) is not continued;
// - Backspaces and Deletes without a selection join each other while each
//   touches the bytes removed just before;
// - anything else (Enter, a replaced or deleted selection, a paste, a cut, a
//   drop, a commit, a word deleted) starts a step;
// - only adjacency counts: moving the caret away and back, clicking or
//   waiting does not end a run;
// - right after an undo, an edit of the same sort as the step undone (both
//   insert, or both only remove) starts a step.
//
// The log keeps the bytes each step removed and inserted as TextSnapshots,
// sharing the store's immutable chunks rather than copying them, so undo and
// redo act on a TextStore directly and a large deletion costs no second copy
// of the text. Like the platform's field, undo and redo give
// back no selection: a bare caret at the end of what they changed.

#include "engine/text_store.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

struct TextSelection {
    std::size_t anchor = 0;
    std::size_t caret = 0;
    bool operator==(const TextSelection&) const = default;
};

// How an edit came about; decides whether it joins the step before it.
enum class EditKind {
    Typing,        // a character typed at the caret (no selection replaced)
    DeleteBack,    // Backspace without a selection
    DeleteForward, // Delete without a selection
    Other,         // everything else: always a step of its own
};

// One change of the text: at `offset`, `removed` was replaced by `inserted`.
struct TextChange {
    std::size_t offset = 0;
    TextSnapshot removed;
    TextSnapshot inserted;
};

// Where a change happened, by length only (for relayout and for listeners).
struct ChangeSpan {
    std::size_t offset = 0;
    std::size_t removedLength = 0;
    std::size_t insertedLength = 0;
};

struct UndoResult {
    TextSelection selection;
    std::vector<ChangeSpan> changes;
};

class UndoLog {
public:
    // Records a change already made to the store. A new record ends the
    // redo history. `before` and `after` are accepted but not needed: the
    // caret undo and redo give back follows from the changes themselves.
    void Record(EditKind kind, TextChange change, TextSelection before, TextSelection after);
    // Changes recorded between BeginStep and EndStep are one step (nesting
    // counts; the outermost pair ends the step).
    void BeginStep();
    void EndStep();
    // The next Record starts a new step even if it could join the last one
    // (a whole new text, say). Caret moves and clicks need not call it.
    void CloseStep();

    bool CanUndo() const;
    bool CanRedo() const;
    // Undoes the last step in `store`: the caret to restore (after the bytes
    // put back by the step's first change) and the changes made, in the
    // order made; nothing when there is nothing to undo. Redo gives the caret
    // after the bytes inserted by the step's last change. When the store
    // throws (out of memory), the changes already made are taken back, the
    // step stays where it was, and the exception goes on.
    std::optional<UndoResult> Undo(TextStore& store);
    std::optional<UndoResult> Redo(TextStore& store);

    void Clear();

private:
    struct Step {
        // Adjacent typing or deleting is merged into one change, so a long
        // run costs one string, not one change per key.
        std::vector<TextChange> changes;
        EditKind lastKind = EditKind::Other;
    };

    // Whether `change` of `kind` joins the step on top of the undo stack.
    bool JoinsLastStep(EditKind kind, const TextChange& change) const;
    // Whether the step most recently undone and `change` both insert or
    // both only remove (the platform's field then starts a new step).
    bool SameSortAsUndone(const TextChange& change) const;
    static void Join(TextChange& last, TextChange&& change);
    // Applies `changes` to `store` in order, each as `from` replaced by
    // `to`; all or none of them.
    static void Apply(TextStore& store, const std::vector<const TextChange*>& changes, bool forward);

    std::vector<Step> done_;   // oldest first
    std::vector<Step> undone_; // the most recently undone last
    int groupDepth_ = 0;
    // The next record starts a step (after CloseStep, or first in a group).
    bool startNewStep_ = true;
};

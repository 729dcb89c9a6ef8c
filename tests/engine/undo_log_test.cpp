// UndoLog: how edits group into steps and where undo and redo leave the
// caret (a table of the platform field's behaviour), and random editing
// sessions in which undoing everything must give back the original bytes
// and redoing everything the last ones.

#include "engine/undo_log.h"

#include "vcl/code_page.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

// Every Editor's store uses this single-byte code page, so each high byte that RandomText produces
// is one character on its own, and no edit can split a character.
const CodePage& Cp1251()
{
    return *FindCodePage("windows-1251");
}

// A text area in miniature: edits go to the store and are recorded the
// way the view records them.
class Editor {
public:
    // The starting text goes into the store directly and never through the log, so it is no step
    // of its own; undoing everything is expected to stop at this text.
    explicit Editor(const std::string& text) : store_(Cp1251()) { store_.Insert(0, text); }

    // Records one edit the way the view does. It slices the removed bytes, replaces them, then
    // slices the inserted bytes back out of the store. The selection before is the replaced range
    // and the caret after sits at the end of the insertion. Example: Edit(Other, 1, 3, "X") on
    // "abcdef" records removed "bcd", inserted "X", selection {1, 4} and caret 2.
    void Edit(EditKind kind, std::size_t offset, std::size_t length, const std::string& inserted)
    {
        // The removed bytes must be sliced before Replace, because afterwards these offsets hold
        // the new bytes.
        TextChange change{offset, store_.Slice(offset, length), {}};
        store_.Replace(offset, length, inserted);
        // The inserted bytes are read back from the store after the replace rather than taken from
        // the argument.
        change.inserted = store_.Slice(offset, inserted.size());
        const std::size_t caret = offset + inserted.size();
        // The undone carets expected by the grouping table come from these two selections, so
        // their order (before, then after) matters.
        log_.Record(kind, std::move(change), {offset, offset + length}, {caret, caret});
        caret_ = caret;
    }
    // Backspace: the character in front of `caret`, a CR LF pair as one.
    void Backspace(std::size_t caret)
    {
        // Two bytes when the pair CR LF stands in front of the caret, so the caret never lands
        // between them. Example: "ab\r\ncd" with caret 4 reads "\r\n" and erases offsets 2 to 4.
        // The caret must be at least 1; Session checks this before calling.
        const std::size_t length = caret >= 2 && store_.Read(caret - 2, 2) == "\r\n" ? 2 : 1;
        Edit(EditKind::DeleteBack, caret - length, length, "");
    }
    void Delete(std::size_t caret)
    {
        // Reads at most two bytes, clamped to what is left, so at the last byte it reads one byte
        // and removes one. The caret must be below Size(); Session checks this before calling.
        const std::size_t length = store_.Read(caret, std::min<std::size_t>(2, store_.Size() - caret)) == "\r\n" ? 2 : 1;
        Edit(EditKind::DeleteForward, caret, length, "");
    }
    bool Undo()
    {
        // The size is taken before the log changes the store, so that Apply can check it against
        // the reported spans.
        const std::size_t size = store_.Size();
        return Apply(log_.Undo(store_), size);
    }
    bool Redo()
    {
        const std::size_t size = store_.Size();
        return Apply(log_.Redo(store_), size);
    }

    std::string Text() const { return store_.Snapshot().ToString(); }
    std::size_t Caret() const { return caret_; }
    UndoLog& Log() { return log_; }
    // The changes the last undo or redo reports: offset, removed, inserted.
    std::vector<std::tuple<std::size_t, std::size_t, std::size_t>> LastChanges() const
    {
        std::vector<std::tuple<std::size_t, std::size_t, std::size_t>> changes;
        for (const ChangeSpan& span : spans_)
            changes.emplace_back(span.offset, span.removedLength, span.insertedLength);
        return changes;
    }

private:
    // An empty result means there was nothing to undo or redo. It returns false and leaves caret_
    // and spans_ as they were. Otherwise it takes the caret from the result and checks that the
    // reported spans explain the new size.
    bool Apply(const std::optional<UndoResult>& result, std::size_t sizeBefore)
    {
        if (!result)
            return false;
        EXPECT_EQ(result->selection.anchor, result->selection.caret) << "undo gives back no selection";
        caret_ = result->selection.caret;
        spans_ = result->changes;
        // The reported changes account for the change of length.
        std::size_t size = sizeBefore;
        // Example: undoing the moved word in "cdabef" reports {2,2,0} then {0,0,2}. That gives 6 -
        // 2 + 0 = 4, then 4 - 0 + 2 = 6, which matches the store.
        for (const ChangeSpan& span : spans_)
            size = size - span.removedLength + span.insertedLength;
        EXPECT_EQ(size, store_.Size());
        return true;
    }

    TextStore store_;
    UndoLog log_;
    std::size_t caret_ = 0;
    std::vector<ChangeSpan> spans_;
};

// ---- the grouping table ----

struct Action {
    // Begin, End and Close act on the log alone and touch neither the store nor the caret.
    enum Op { Type, Back, Delete, Replace, Undo, Redo, Close, Begin, End } op;
    std::size_t offset = 0;
    std::size_t length = 0;
    std::string text;
};
using Script = std::vector<Action>;

// Concatenates scripts, so a case reads as a sequence such as Type(...) + Enter(...) + Type(...).
Script operator+(Script a, const Script& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
// Each byte typed in turn from `at` on.
Script Type(std::size_t at, const std::string& text)
{
    Script script;
    for (std::size_t i = 0; i < text.size(); ++i)
        script.push_back({Action::Type, at + i, 0, text.substr(i, 1)});
    return script;
}
// A sentinel offset that Play replaces with the editor's current caret.
constexpr std::size_t kAtCaret = static_cast<std::size_t>(-1);

// `count` Backspaces from caret `from` on, each at the caret the last left.
Script Back(std::size_t from, int count = 1)
{
    // Only the first Backspace has a fixed offset; each later one follows the caret the previous
    // one left. Example: Back(6, 3) on "ab\r\ncd" erases "d" (6 to 5), then "c" (5 to 4), then the
    // pair (4 to 2).
    Script script(static_cast<std::size_t>(count), Action{Action::Back, kAtCaret, 0, ""});
    script.front().offset = from;
    return script;
}
Script Del(std::size_t at, int count = 1)
{
    // Every Delete uses the same offset, since a forward delete leaves the caret where it was.
    return Script(static_cast<std::size_t>(count), Action{Action::Delete, at, 0, ""});
}
// A replaced selection, a paste, a cut: one edit of kind Other.
Script Replace(std::size_t at, std::size_t length, const std::string& text)
{
    return {{Action::Replace, at, length, text}};
}
// Enter is recorded as a Replace of kind Other, not as typing, which is why it forms a step
// between two typed runs.
Script Enter(std::size_t at)
{
    return Replace(at, 0, "\r\n");
}
Script Op(Action::Op op)
{
    return {{op, 0, 0, ""}};
}

void Play(Editor& editor, const Script& script)
{
    for (const Action& action : script) {
        switch (action.op) {
        case Action::Type: editor.Edit(EditKind::Typing, action.offset, 0, action.text); break;
        case Action::Back: editor.Backspace(action.offset == kAtCaret ? editor.Caret() : action.offset); break;
        case Action::Delete: editor.Delete(action.offset); break;
        case Action::Replace: editor.Edit(EditKind::Other, action.offset, action.length, action.text); break;
        // The results of Undo and Redo are not checked here; a script may undo with nothing left
        // to undo.
        case Action::Undo: editor.Undo(); break;
        case Action::Redo: editor.Redo(); break;
        case Action::Close: editor.Log().CloseStep(); break;
        case Action::Begin: editor.Log().BeginStep(); break;
        case Action::End: editor.Log().EndStep(); break;
        }
    }
}

struct GroupingCase {
    const char* name;
    std::string text;
    Script script;
    // Text and caret after each undo, until there is nothing left to undo.
    std::vector<std::pair<std::string, std::size_t>> undone;
    // The caret after redoing everything again.
    std::size_t redoneCaret;
};

class UndoGrouping : public ::testing::TestWithParam<GroupingCase> {};

TEST_P(UndoGrouping, UndoesStepByStepAndRedoesAll)
{
    // Plays the script, then undoes until the log refuses, recording text and caret after each
    // undo. It then redoes everything, which must restore the edited text with the caret at
    // redoneCaret.
    const GroupingCase& c = GetParam();
    Editor editor(c.text);
    Play(editor, c.script);
    const std::string edited = editor.Text();

    std::vector<std::pair<std::string, std::size_t>> undone;
    while (editor.Undo())
        undone.emplace_back(editor.Text(), editor.Caret());
    EXPECT_EQ(undone, c.undone);
    EXPECT_FALSE(editor.Log().CanUndo());

    // Redoes until the log refuses; the loop body is deliberately empty.
    while (editor.Redo()) {
    }
    EXPECT_EQ(editor.Text(), edited);
    EXPECT_EQ(editor.Caret(), c.redoneCaret);
}

// What the platform's plain-text field does, found by driving it with keys.
INSTANTIATE_TEST_SUITE_P(
    AsThePlatformField, UndoGrouping,
    ::testing::Values(
        GroupingCase{"typed_characters_and_spaces_are_one_step", "", Type(0, "ab cd"), {{"", 0}}, 5},
        GroupingCase{"Enter_is_a_step_between_two_runs", "", Type(0, "ab") + Enter(2) + Type(4, "cd"),
                     {{"ab\r\n", 4}, {"ab", 2}, {"", 0}}, 6},
        GroupingCase{"typing_elsewhere_starts_a_step", "", Type(0, "abc") + Type(1, "x"), {{"abc", 1}, {"", 0}}, 2},
        GroupingCase{"Backspaces_across_a_line_break_are_one_step", "ab\r\ncd", Back(6, 3), {{"ab\r\ncd", 6}}, 2},
        GroupingCase{"Deletes_are_one_step_caret_after_the_restored_text", "abcdef", Del(0, 3), {{"abcdef", 3}}, 0},
        GroupingCase{"Backspace_then_Delete_at_the_same_place_join", "abcdef", Back(3) + Del(2), {{"abcdef", 4}}, 2},
        GroupingCase{"Delete_then_Backspace_behind_it_join", "abcdef", Del(2) + Back(3), {{"abcdef", 4}}, 2},
        GroupingCase{"deletions_apart_are_two_steps", "abcdef", Del(2) + Back(1), {{"abdef", 1}, {"abcdef", 3}}, 0},
        GroupingCase{"typing_then_Backspace_are_two_steps", "", Type(0, "abc") + Back(3), {{"abc", 3}, {"", 0}}, 2},
        GroupingCase{"Backspace_then_typing_are_two_steps", "xyz", Back(3) + Type(2, "ab"), {{"xy", 2}, {"xyz", 3}}, 4},
        GroupingCase{"typing_over_a_selection_goes_on_in_one_step", "abcdef", Replace(1, 3, "X") + Type(2, "Y"),
                     {{"abcdef", 4}}, 3},
        GroupingCase{"typing_continues_a_paste_but_a_paste_starts_a_step", "ab",
                     Type(2, "z") + Replace(3, 0, "PQ") + Replace(5, 0, "PQ") + Type(7, "y"),
                     {{"abzPQ", 5}, {"abz", 3}, {"ab", 2}}, 8},
        GroupingCase{"a_pasted_bare_line_break_is_not_continued_one_ending_a_paste_is", "ab",
                     Replace(2, 0, "\r\n") + Type(4, "y") + Replace(5, 0, "PQ\r\n") + Type(9, "z"),
                     {{"ab\r\ny", 5}, {"ab\r\n", 4}, {"ab", 2}}, 10},
        GroupingCase{"Backspace_after_deleting_a_selection_is_a_step", "abcdef", Replace(1, 3, "") + Back(1),
                     {{"aef", 1}, {"abcdef", 4}}, 0},
        GroupingCase{"after_undoing_an_insertion_typing_starts_a_step", "",
                     Type(0, "abc") + Enter(3) + Op(Action::Undo) + Type(3, "x"), {{"abc", 3}, {"", 0}}, 4},
        GroupingCase{"after_undoing_a_removal_typing_continues_the_run", "",
                     Type(0, "abc") + Back(3) + Op(Action::Undo) + Type(3, "x"), {{"", 0}}, 4},
        GroupingCase{"after_undoing_typing_Backspace_continues_the_run", "xyz",
                     Back(3, 2) + Type(1, "q") + Op(Action::Undo) + Back(1), {{"xyz", 3}}, 0},
        GroupingCase{"after_a_redo_typing_continues_the_step_redone", "abc",
                     Type(3, "de") + Op(Action::Undo) + Op(Action::Redo) + Type(5, "f"), {{"abc", 3}}, 6},
        GroupingCase{"CloseStep_ends_a_run", "", Type(0, "ab") + Op(Action::Close) + Type(2, "c"),
                     {{"ab", 2}, {"", 0}}, 3},
        GroupingCase{"a_nested_group_is_one_step_of_its_own", "abcdef",
                     Type(6, "g") + Op(Action::Begin) + Replace(0, 2, "") + Op(Action::Begin) + Replace(2, 0, "ab") +
                         Op(Action::End) + Op(Action::End) + Replace(0, 1, "X"),
                     {{"cdabefg", 1}, {"abcdefg", 2}, {"abcdef", 6}}, 1}),
    [](const ::testing::TestParamInfo<GroupingCase>& info) { return std::string(info.param.name); });

// A moved word: the view relays out exactly what each change touched.
TEST(UndoLog, ReportsTheChangesInTheOrderMade)
{
    using Changes = std::vector<std::tuple<std::size_t, std::size_t, std::size_t>>;
    // "abcdef" loses "ab" at 0, giving "cdef", and gets it back at 2, giving "cdabef". Both edits
    // are one step because of BeginStep and EndStep.
    Editor editor("abcdef");
    editor.Log().BeginStep();
    editor.Edit(EditKind::Other, 0, 2, "");
    editor.Edit(EditKind::Other, 2, 0, "ab");
    editor.Log().EndStep();

    ASSERT_TRUE(editor.Undo());
    // Undo is expected to report the changes in reverse order with removed and inserted swapped;
    // redo reports them in the order made.
    EXPECT_EQ(editor.LastChanges(), (Changes{{2, 2, 0}, {0, 0, 2}}));
    ASSERT_TRUE(editor.Redo());
    EXPECT_EQ(editor.LastChanges(), (Changes{{0, 2, 0}, {2, 0, 2}}));
}

// Edits that change the first chunk of a text of several, undone and redone
// with nothing in between: every byte comes back.
TEST(UndoLog, UndoesEditsOverTheFirstChunk)
{
    // 40000 bytes, so the text spans more than one chunk and the edits at offset 0 reach across
    // the first one.
    const std::string text(40000, 'a');
    const struct {
        const char* name;
        std::size_t length;
        std::string inserted;
    } cases[] = {
        {"byte 0 replaced by a paste of 12,288 bytes", 1, std::string(12288, 'p')},
        {"the first 12,288 bytes replaced by a typed letter", 12288, "x"},
        {"the first 12,288 bytes deleted", 12288, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Editor editor(text);
        editor.Edit(EditKind::Other, 0, c.length, c.inserted);
        // substr(0, 0) is empty, so the expected text is the insertion followed by everything
        // after the replaced length.
        const std::string edited = text.substr(0, 0) + c.inserted + text.substr(c.length);
        ASSERT_EQ(editor.Text(), edited);
        ASSERT_TRUE(editor.Undo());
        EXPECT_EQ(editor.Text(), text);
        // A single Edit is a single step: one undo leaves nothing more to undo.
        EXPECT_FALSE(editor.Log().CanUndo());
        ASSERT_TRUE(editor.Redo());
        EXPECT_EQ(editor.Text(), edited);
        ASSERT_TRUE(editor.Undo());
        EXPECT_EQ(editor.Text(), text);
    }
}

// A removal never joins a change that inserted, whatever kinds they were
// recorded as: undo takes back both, not a mix of them.
TEST(UndoLog, ARemovalJoinsOnlyARemoval)
{
    // Both edits are recorded as DeleteBack. The first inserts "xyz", giving "abcxyzdef"; the
    // second removes it again.
    Editor editor("abcdef");
    editor.Edit(EditKind::DeleteBack, 3, 0, "xyz");
    editor.Edit(EditKind::DeleteBack, 3, 3, "");
    ASSERT_EQ(editor.Text(), "abcdef");
    while (editor.Undo()) {
    }
    EXPECT_EQ(editor.Text(), "abcdef");
    while (editor.Redo()) {
    }
    EXPECT_EQ(editor.Text(), "abcdef");
    // After redoing everything, one undo brings back only the removal, so the two edits were
    // recorded as separate steps.
    ASSERT_TRUE(editor.Undo());
    EXPECT_EQ(editor.Text(), "abcxyzdef");
}

// Deleting a whole large text and taking the deletion back gives the very
// bytes that were read: the log keeps the store's chunks, not a copy.
TEST(UndoLog, KeepsWhatItRemovesWithoutACopy)
{
    // About 4 MiB of text, so it is stored in many chunks.
    std::string bytes;
    while (bytes.size() < 4 * 1024 * 1024)
        bytes += "lorem ipsum dolor\r\n";
    const std::string text = bytes;
    // The pointer is taken before the string is moved into the store, so later pieces can be
    // checked against the very bytes Adopt took over.
    const char* buffer = bytes.data();
    TextStore store(Utf8CodePage());
    store.Adopt(std::move(bytes));
    UndoLog log;
    // Here the change is built by hand with empty selections. Replacing the whole range with an
    // empty snapshot empties the store.
    TextChange change{0, store.Slice(0, store.Size()), {}};
    store.Replace(0, store.Size(), TextSnapshot());
    log.Record(EditKind::Other, std::move(change), {}, {});

    ASSERT_TRUE(log.Undo(store));
    const TextSnapshot back = store.Snapshot();
    EXPECT_EQ(back.ToString(), text);
    // Each piece of the restored text must lie inside the adopted buffer. A piece outside it would
    // be a copy.
    for (const std::string_view piece : back.Pieces())
        ASSERT_TRUE(piece.data() >= buffer && piece.data() + piece.size() <= buffer + text.size())
            << "a copy of " << piece.size() << " bytes";
    ASSERT_TRUE(log.Redo(store));
    EXPECT_EQ(store.Size(), 0u);
}

TEST(UndoLog, ANewEditEndsRedoAnEmptyChangeIsNoEdit)
{
    Editor editor("abc");
    // With an empty log, both Undo and Redo report false.
    EXPECT_FALSE(editor.Undo());
    EXPECT_FALSE(editor.Redo());

    editor.Edit(EditKind::Typing, 3, 0, "d");
    ASSERT_TRUE(editor.Undo());
    EXPECT_TRUE(editor.Log().CanRedo());
    // An empty insertion is expected to record nothing: redo stays available and nothing becomes
    // undoable.
    editor.Edit(EditKind::Other, 1, 0, "");
    EXPECT_TRUE(editor.Log().CanRedo());
    EXPECT_FALSE(editor.Log().CanUndo());

    // A real edit after an undo is expected to drop the redo.
    editor.Edit(EditKind::Typing, 0, 0, "x");
    EXPECT_FALSE(editor.Log().CanRedo());
    EXPECT_FALSE(editor.Redo());
    EXPECT_EQ(editor.Text(), "xabc");

    // Clear is expected to empty the history and leave the store's text unchanged.
    editor.Log().Clear();
    EXPECT_FALSE(editor.Log().CanUndo());
    EXPECT_EQ(editor.Text(), "xabc");
}

// ---- random sessions ----

// Random editing as a user does it: typing, Backspace and Delete runs,
// Enter, pastes over selections, caret moves, undo and redo in between.
class Session {
public:
    // states_ collects every text the session has produced. Every undo or redo must give back one
    // of them.
    explicit Session(unsigned seed) : random_(seed), editor_(RandomText(40)) { states_.insert(editor_.Text()); }

    void Play(int actions)
    {
        // original is the text before the first action. lastEdited is the text after the latest
        // action that edited, since undo and redo do not count as edits.
        const std::string original = editor_.Text();
        std::string lastEdited = original;
        for (int i = 0; i < actions; ++i) {
            if (Step())
                lastEdited = editor_.Text();
            ASSERT_TRUE(states_.count(editor_.Text())) << "undo or redo made a text never seen";
        }
        while (editor_.Undo()) {
        }
        EXPECT_EQ(editor_.Text(), original);
        while (editor_.Redo()) {
        }
        EXPECT_EQ(editor_.Text(), lastEdited);
    }

private:
    // One action; true when it edited the text.
    bool Step()
    {
        // caret_ is clamped because an undo or redo may have shortened the text. Pick(13) weights
        // the actions: typing takes 4 of the 13 outcomes, undo 2, and redo 1.
        const std::size_t size = editor_.Text().size();
        caret_ = std::min(caret_, size);
        switch (Pick(13)) {
        case 0: case 1: case 2: case 3: editor_.Edit(EditKind::Typing, caret_, 0, RandomText(1)); break;
        // Backspace and Delete are skipped where they would have no byte to remove, and such a
        // step reports no edit.
        case 4: if (caret_ == 0) return false; editor_.Backspace(caret_); break;
        case 5: if (caret_ == size) return false; editor_.Delete(caret_); break;
        case 6: editor_.Edit(EditKind::Other, caret_, 0, "\r\n"); break;
        case 7: {
            // Both ends are moved off the middle of a pair and ordered, so the range is never
            // reversed. A replace that is empty with no text is skipped, since it would change
            // nothing.
            const std::size_t from = Boundary(Pick(size + 1));
            const std::size_t to = std::max(from, Boundary(Pick(size + 1)));
            const std::string text = RandomText(Pick(6));
            if (from == to && text.empty())
                return false;
            editor_.Edit(EditKind::Other, from, to - from, text);
            break;
        }
        case 8: caret_ = Boundary(Pick(size + 1)); return false;
        case 9: if (!MoveText()) return false; break;
        case 10: case 11: Undoing(editor_.Undo()); return false;
        default: Undoing(editor_.Redo()); return false;
        }
        // The caret follows the editor after an edit. A caret move (case 8) is the only case that
        // sets it directly.
        caret_ = editor_.Caret();
        states_.insert(editor_.Text());
        return true;
    }
    // A drag and drop: a piece cut out and put in elsewhere, one step.
    bool MoveText()
    {
        const std::string text = editor_.Text();
        const std::size_t from = Boundary(Pick(text.size() + 1));
        const std::size_t to = std::max(from, Boundary(Pick(text.size() + 1)));
        if (from == to)
            return false;
        const std::string rest = text.substr(0, from) + text.substr(to);
        const std::size_t target = Boundary(rest, Pick(rest.size() + 1));
        editor_.Log().BeginStep();
        editor_.Edit(EditKind::Other, from, to - from, "");
        editor_.Edit(EditKind::Other, target, 0, text.substr(from, to - from));
        editor_.Log().EndStep();
        return true;
    }
    // After a successful undo or redo, the caret must lie within the text and must not fall
    // between CR and LF.
    void Undoing(bool done)
    {
        if (!done)
            return;
        caret_ = editor_.Caret();
        ASSERT_LE(caret_, editor_.Text().size());
        ASSERT_EQ(caret_, Boundary(caret_)) << "caret between CR and LF";
    }
    // The offset, moved off the middle of a CR LF pair.
    std::size_t Boundary(std::size_t offset) const { return Boundary(editor_.Text(), offset); }
    // Moves back by one only when the offset sits right after a CR, that is, inside a pair.
    // Example: "a\r\nb" maps offset 2 to 1 and leaves offsets 1 and 3 as they are.
    static std::size_t Boundary(const std::string& text, std::size_t offset)
    {
        return offset > 0 && offset < text.size() && text[offset - 1] == '\r' ? offset - 1 : offset;
    }
    std::size_t Pick(std::size_t bound) { return std::uniform_int_distribution<std::size_t>(0, bound - 1)(random_); }
    // Letters, spaces, high bytes of the code page and line breaks.
    std::string RandomText(std::size_t length)
    {
        // Each '\n' is turned into CR LF, so generated text never holds a lone LF. `length`
        // therefore counts picks, and the result can be longer in bytes.
        static const std::string alphabet = "ab c\xE0\xFF\xA0\n";
        std::string text;
        for (std::size_t i = 0; i < length; ++i) {
            const char byte = alphabet[Pick(alphabet.size())];
            text += byte == '\n' ? std::string("\r\n") : std::string(1, byte);
        }
        return text;
    }

    std::mt19937 random_;
    Editor editor_;
    std::set<std::string> states_;
    std::size_t caret_ = 0;
};

TEST(UndoLog, RandomSessionsUndoToTheOriginalAndRedoToTheLastEdit)
{
    // Runs 200 seeds of 300 actions each. It stops at the first fatal failure, because an ASSERT
    // inside a Session helper returns only from that helper and the loop would otherwise go on.
    for (unsigned seed = 1; seed <= 200; ++seed) {
        SCOPED_TRACE(seed);
        Session session(seed);
        session.Play(300);
        if (::testing::Test::HasFatalFailure())
            return;
    }
}

} // namespace

// The text area as a screen reader sees it, checked against the desktop's
// plain-text field (QPlainTextEdit configured as the text area used to be)
// wherever that field's answers are the behaviour to keep.

#include "ui/qt/memo/accessible.h"
#include "ui/qt/memo/text_boundaries.h"
#include "ui/qt/memo/view.h"

#include "support/memo_accessible_fields.h"

#include <gtest/gtest.h>

#include <QAccessible>

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using namespace memo_accessibility;

using Boundary = QAccessible::TextBoundaryType;

// All six boundary types, NoBoundary included; the walking test below lists its own five and
// leaves NoBoundary out.
constexpr Boundary AllBoundaries[] = {QAccessible::CharBoundary, QAccessible::WordBoundary,
                                      QAccessible::SentenceBoundary, QAccessible::LineBoundary,
                                      QAccessible::ParagraphBoundary, QAccessible::NoBoundary};

// One line per position: the unit of `boundary` there.
std::string UnitsAtEveryPosition(QAccessibleTextInterface* text, Boundary boundary)
{
    std::string out;
    // The loop runs through characterCount() itself, so the position just past the last character
    // is compared too, where implementations tend to differ.
    for (int offset = 0; offset <= text->characterCount(); ++offset) {
        // Both outputs start at -1, so a call that never writes them shows as [-1,-1] and not as
        // values left from the previous position.
        int start = -1;
        int end = -1;
        const QString unit = text->textAtOffset(offset, boundary, &start, &end);
        out += std::to_string(offset) + ": " + Describe(start, end, unit) + "\n";
    }
    return out;
}

// CR LF, Cyrillic, an emoji (a surrogate pair), a combining accent, bytes
// that are no UTF-8 (shown as escapes), tabs, runs of spaces, punctuation,
// empty paragraphs, and paragraphs wrapped at spaces and inside a long word.
const std::string OracleTexts[] = {
    "Hello world. This is a test! Second sentence here\r\nline two \xD0\x9F\xD1\x80\xD0\xB8 \xF0\x9F\x98\x80 ok"
    "\r\n\r\nlast",
    "  lead, trail  \r\n\tx...y \xFF\xFEz don't 3.14 e\xCC\x81t\xC3\xA9",
    "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa one two   three four. Five six seven\r\n",
    "\r\n\xF0\x9F\x98\x80\xF0\x9F\x98\x80 \xD0\xB4\xD0\xB0. \xD0\x9D\xD0\xB5\xD1\x82!",
    "",
};

// ---- reading: the stock field's answers ----

TEST(MemoAccessibleReading, TextAtOffsetAnswersAsTheStockFieldForEveryBoundary)
{
    for (const std::string& bytes : OracleTexts) {
        SCOPED_TRACE("text: " + Printable(Shown(bytes)));
        Fields fields(bytes);
        // ASSERT here rather than EXPECT: a count mismatch ends the whole test, because every
        // per-position line after it would differ as well.
        ASSERT_EQ(fields.Ours()->characterCount(), fields.Theirs()->characterCount());
        for (const Boundary boundary : AllBoundaries) {
            SCOPED_TRACE("boundary " + std::to_string(int(boundary)));
            EXPECT_EQ(UnitsAtEveryPosition(fields.Ours(), boundary), UnitsAtEveryPosition(fields.Theirs(), boundary));
        }
    }
}

TEST(MemoAccessibleReading, TextRangesAreTheUnitsAskedForClampedAndInOrder)
{
    for (const std::string& bytes : OracleTexts) {
        SCOPED_TRACE("text: " + Printable(Shown(bytes)));
        Fields fields(bytes);
        const QString shown = Shown(bytes);
        const int count = int(shown.size());
        ASSERT_EQ(fields.Ours()->characterCount(), count);
        // From and to each run from two before the start to two past the end, and either may be
        // the larger. With count 5, text(7, -2) expects first 0 and last 5, the whole text, and
        // text(3, 1) expects shown.mid(1, 2).
        for (int from = -2; from <= count + 2; ++from) {
            for (int to = -2; to <= count + 2; ++to) {
                const int first = std::clamp(std::min(from, to), 0, count);
                const int last = std::clamp(std::max(from, to), 0, count);
                ASSERT_EQ(Printable(fields.Ours()->text(from, to)), Printable(shown.mid(first, last - first)))
                    << "text(" << from << ", " << to << ")";
            }
        }
    }
}

// The units met walking with textAfterOffset from the start, and with
// textBeforeOffset from the end.
std::vector<std::string> Walk(QAccessibleTextInterface* text, Boundary boundary, bool forward)
{
    std::vector<std::string> units;
    int start = 0;
    int end = 0;
    // The walk starts from the unit at offset 0 going forward, or at characterCount() going
    // backward.
    QString unit = text->textAtOffset(forward ? 0 : text->characterCount(), boundary, &start, &end);
    // The 1000-step cap is far above the number of units in any oracle text, so a walk whose
    // answers keep moving still ends.
    for (int steps = 0; steps < 1000; ++steps) {
        // Empty units, such as the one past either end, are not recorded; UnitsAtOffsets skips
        // them the same way, so the two lists stay comparable.
        if (start != end)
            units.push_back(Describe(start, end, unit));
        int nextStart = -1;
        int nextEnd = -1;
        // The next unit is asked for from the start of the current one, not from its end.
        const QString next = forward ? text->textAfterOffset(start, boundary, &nextStart, &nextEnd)
                                     : text->textBeforeOffset(start, boundary, &nextStart, &nextEnd);
        // A step counts as moved only if the start goes on in the walk's direction, or keeps its
        // place while the end goes on. For "ab cd\r\n\r\nef" going forward, after [7,9] comes
        // [9,9], which moves, is skipped as empty, and then repeats [9,9], which stops the walk.
        const bool moved = forward ? (nextStart > start || (nextStart == start && nextEnd > end))
                                   : (nextStart < start || (nextStart == start && nextEnd < end));
        if (!moved)
            break;
        start = nextStart;
        end = nextEnd;
        unit = next;
    }
    // The backward walk meets the units last to first, so it is reversed to compare in text order.
    if (!forward)
        std::reverse(units.begin(), units.end());
    return units;
}

// Every non-empty unit textAtOffset knows, in order, none overlapping.
std::vector<std::string> UnitsAtOffsets(QAccessibleTextInterface* text, Boundary boundary)
{
    std::vector<std::string> units;
    // End of the last unit recorded. Units that start before it are repeats or parts of a unit
    // already taken.
    int lastEnd = 0;
    for (int offset = 0; offset <= text->characterCount(); ++offset) {
        int start = -1;
        int end = -1;
        const QString unit = text->textAtOffset(offset, boundary, &start, &end);
        // Offsets inside a unit (the spaces after a word, the second half of
        // a surrogate pair) give that unit or a part of it.
        if (start != end && start >= lastEnd) {
            units.push_back(Describe(start, end, unit));
            // Later offsets inside this unit fail the start >= lastEnd check and add nothing.
            lastEnd = end;
        }
    }
    return units;
}

TEST(MemoAccessibleReading, WalkingBeforeAndAfterMeetsEveryUnitOnceInOrder)
{
    for (const std::string& bytes : OracleTexts) {
        SCOPED_TRACE("text: " + Printable(Shown(bytes)));
        Fields fields(bytes);
        for (const Boundary boundary : {QAccessible::CharBoundary, QAccessible::WordBoundary,
                                        QAccessible::SentenceBoundary, QAccessible::LineBoundary,
                                        QAccessible::ParagraphBoundary}) {
            SCOPED_TRACE("boundary " + std::to_string(int(boundary)));
            // The units textAtOffset reports are the reference. Both walks must meet exactly
            // these, each once and in the same order.
            const std::vector<std::string> units = UnitsAtOffsets(fields.Ours(), boundary);
            EXPECT_EQ(Walk(fields.Ours(), boundary, true), units);
            EXPECT_EQ(Walk(fields.Ours(), boundary, false), units);
        }
    }
}

TEST(MemoAccessibleReading, BeforeAndAfterAtTheEndsAndAcrossEmptyParagraphs)
{
    // Shown: "ab cd\n\nef"; the empty paragraph is at 6.
    Fields fields("ab cd\r\n\r\nef");
    struct Case {
        bool after;
        int offset;
        Boundary boundary;
        std::string expected;
    };
    // Shown positions are a 0, b 1, space 2, c 3, d 4, the breaks 5 and 6, e 7, f 8, and the end
    // 9. Past either end the answer is an empty unit at 0 or 9. The empty paragraph, which is also
    // an empty line, is the empty unit [6,6].
    const Case cases[] = {
        {true, 0, QAccessible::WordBoundary, "[3,5] 'cd'"},
        {true, 4, QAccessible::WordBoundary, "[7,9] 'ef'"},
        {true, 8, QAccessible::WordBoundary, "[9,9] ''"},
        {false, 7, QAccessible::WordBoundary, "[3,5] 'cd'"},
        {false, 1, QAccessible::WordBoundary, "[0,0] ''"},
        {true, 0, QAccessible::ParagraphBoundary, "[6,6] ''"},
        {true, 6, QAccessible::ParagraphBoundary, "[7,9] 'ef'"},
        {true, 9, QAccessible::ParagraphBoundary, "[9,9] ''"},
        {false, 8, QAccessible::ParagraphBoundary, "[6,6] ''"},
        {false, 6, QAccessible::ParagraphBoundary, "[0,5] 'ab cd'"},
        {false, 2, QAccessible::ParagraphBoundary, "[0,0] ''"},
        {true, 4, QAccessible::CharBoundary, "[5,6] '\\u000A'"},
        {true, 9, QAccessible::CharBoundary, "[9,9] ''"},
        {false, 9, QAccessible::CharBoundary, "[8,9] 'f'"},
        {false, 0, QAccessible::CharBoundary, "[0,0] ''"},
        {true, 3, QAccessible::LineBoundary, "[6,6] ''"},
        {false, 7, QAccessible::LineBoundary, "[6,6] ''"},
    };
    for (const Case& c : cases) {
        int start = -1;
        int end = -1;
        // Each case picks textAfterOffset or textBeforeOffset by its flag.
        const QString unit = c.after ? fields.Ours()->textAfterOffset(c.offset, c.boundary, &start, &end)
                                     : fields.Ours()->textBeforeOffset(c.offset, c.boundary, &start, &end);
        EXPECT_EQ(Describe(start, end, unit), c.expected)
            << (c.after ? "after " : "before ") << c.offset << " boundary " << int(c.boundary);
    }
}

// ---- the object ----

TEST(MemoAccessibleObject, IsAnEditableMultiLineTextWithItsLook)
{
    Fields fields("ab\r\ncd");
    // The interface is looked up for the view widget itself, as a screen reader would find it.
    QAccessibleInterface* object = QAccessible::queryAccessibleInterface(&fields.view);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->role(), QAccessible::EditableText);
    const QAccessible::State state = object->state();
    EXPECT_TRUE(state.editable && state.multiLine && state.selectableText && state.focusable);
    EXPECT_FALSE(state.readOnly);
    ASSERT_NE(object->editableTextInterface(), nullptr);
    // The stored CR LF reads as a single "\n" in the accessible value.
    EXPECT_EQ(object->text(QAccessible::Value), QStringLiteral("ab\ncd"));

    const std::pair<Qt::Alignment, const char*> alignments[] = {
        {Qt::AlignLeft, "text-align:left;"}, {Qt::AlignHCenter, "text-align:center;"},
        {Qt::AlignRight, "text-align:right;"}};
    for (const auto& [alignment, expected] : alignments) {
        // The alignment is changed on the live view, and the attributes read right after must
        // follow it.
        fields.view.SetAlignment(alignment);
        int start = -1;
        int end = -1;
        const QString attributes = fields.Ours()->attributes(1, &start, &end);
        EXPECT_TRUE(attributes.contains(QLatin1String(expected))) << attributes.toStdString();
        EXPECT_TRUE(attributes.contains(fields.view.font().family())) << attributes.toStdString();
        // The attribute run spans 0 to 5. That is the whole shown text "ab\ncd", both paragraphs,
        // not only the paragraph holding offset 1.
        EXPECT_EQ(start, 0);
        EXPECT_EQ(end, 5);
    }
}

// Whatever is asked for, the answer holds at most TextRequestLimit units,
// from the start of the range asked for, never half a surrogate pair; the
// count stays true.
TEST(MemoAccessibleObject, EveryAnswerStopsAtItsLimit)
{
    constexpr int limit = MemoAccessible::TextRequestLimit;
    MemoView view(Utf8CodePage());
    LookLikeTheTextArea(view);
    // One paragraph: 'v' * (limit - 1), an emoji across the limit, 'w' * 10.
    view.SetText(std::string(limit - 1, 'v') + "\xF0\x9F\x98\x80" + std::string(10, 'w'));
    QAccessibleInterface* object = QAccessible::queryAccessibleInterface(&view);
    QAccessibleTextInterface* text = object->textInterface();
    ASSERT_EQ(text->characterCount(), limit + 11);
    // The value stops before the emoji. Including it would take limit+1 units, and cutting it
    // would leave half a surrogate pair.
    EXPECT_EQ(object->text(QAccessible::Value), QString(limit - 1, 'v'));
    // The end works out to characterCount(), so this asks for the whole text and gets the same
    // limit-1 v's.
    EXPECT_EQ(text->text(0, -1 + text->characterCount() + 1), QString(limit - 1, 'v'));
    // Starting at 2 gives limit-3 v's, the 2 emoji units and one w: exactly limit units, ending in
    // the emoji and a w.
    const QString cut = text->text(2, limit + 11);
    EXPECT_EQ(cut.size(), limit);
    EXPECT_EQ(cut.right(3), QString::fromUtf8("\xF0\x9F\x98\x80") + "w");
    EXPECT_EQ(text->text(limit + 1, limit + 11), QString(10, 'w')) << "a short range is whole";
}

// ---- caret and selection ----

TEST(MemoAccessibleSelection, CaretAndSelectionReadInUtf16Positions)
{
    // Bytes: П 0, р 2, и 4, CR LF 6, emoji 8, x 12, an escaped byte 13, end 14.
    // Shown:  П 0, р 1, и 2, \n 3,    emoji 4, x 6,  escape 7,          end 8.
    Fields fields("\xD0\x9F\xD1\x80\xD0\xB8\r\n\xF0\x9F\x98\x80x\xFF");
    struct Case {
        std::size_t anchor, caret;
        int cursor, count, start, end;
    };
    // The anchor and caret are store bytes; the rest are UTF-16 positions. Per the trace in the
    // first case, {14, 4} selects from the end back to и, so the caret reads 2 while the selection
    // reads 2..8, low to high. An empty selection reads as count 0 and [0,0].
    const Case cases[] = {
        {0, 0, 0, 0, 0, 0}, {14, 4, 2, 1, 2, 8}, {8, 12, 6, 1, 4, 6}, {13, 6, 3, 1, 3, 7}, {14, 14, 8, 0, 0, 0},
    };
    for (const Case& c : cases) {
        fields.view.SetSelection(c.anchor, c.caret);
        int start = -1;
        int end = -1;
        fields.Ours()->selection(0, &start, &end);
        EXPECT_EQ(fields.Ours()->cursorPosition(), c.cursor) << c.anchor << ".." << c.caret;
        EXPECT_EQ(fields.Ours()->selectionCount(), c.count) << c.anchor << ".." << c.caret;
        EXPECT_EQ(std::make_pair(start, end), std::make_pair(c.start, c.end)) << c.anchor << ".." << c.caret;
    }
}

TEST(MemoAccessibleSelection, SettingCaretAndSelectionMovesTheViewsOwn)
{
    Fields fields("\xD0\x9F\xD1\x80\xD0\xB8\r\n\xF0\x9F\x98\x80x\xFF");
    QAccessibleTextInterface* text = fields.Ours();
    // Anchor() and Caret() are byte offsets in the store, so each expected pair is given in bytes.
    const auto viewSelection = [&] { return std::make_pair(fields.view.Anchor(), fields.view.Caret()); };
    using Bytes = std::pair<std::size_t, std::size_t>;

    // Shown 5 is the second half of the emoji, which starts at byte 8.
    text->setCursorPosition(5); // inside the surrogate pair: its start
    EXPECT_EQ(viewSelection(), Bytes(8, 8));
    // Anchor 7 (the escaped byte) maps to byte 13 and caret 1 (р) to byte 2. The direction is
    // kept, so the anchor stays the larger.
    text->setSelection(0, 7, 1);
    EXPECT_EQ(viewSelection(), Bytes(13, 2));
    // Removing the selection collapses it onto the caret at byte 2.
    text->removeSelection(0);
    EXPECT_EQ(viewSelection(), Bytes(2, 2));
    text->addSelection(0, 4);
    EXPECT_EQ(viewSelection(), Bytes(0, 8));
    // Positions past the end clamp to the end, byte 14, and negative ones clamp to 0.
    text->setCursorPosition(100);
    EXPECT_EQ(viewSelection(), Bytes(14, 14));
    text->setCursorPosition(-3);
    EXPECT_EQ(viewSelection(), Bytes(0, 0));
}

// ---- editing ----

bool BreaksAreCrLf(std::string_view bytes)
{
    // The search jumps two bytes after each match, since a proper break is two bytes long. Any CR
    // or LF that does not begin "\r\n" fails: in "a\nb" the match at 1 reads "\nb", and a lone CR
    // at the end reads just "\r".
    for (std::size_t at = bytes.find_first_of("\r\n"); at != std::string_view::npos;
         at = bytes.find_first_of("\r\n", at + 2)) {
        if (bytes.substr(at, 2) != "\r\n")
            return false;
    }
    // Text with no CR or LF at all, the empty text included, passes.
    return true;
}

TEST(MemoAccessibleEditing, EditsLeaveTextAndCaretAsInTheStockFieldAndUndoInOneStep)
{
    enum Op { Insert, Delete, Replace };
    struct Case {
        std::string bytes;
        int anchor, caret;
        Op op;
        int from, to;
        QString text;
    };
    // The anchor and caret are UTF-16 positions here, set through the accessible interface on both
    // fields. From and to may be reversed, as in 6..2. In the last case the shown text is д 0, а
    // 1, \n 2, emoji 3 and 4, ! 5, so replacing 1..5 leaves "дé!".
    const Case cases[] = {
        {"new text", 8, 8, Insert, 3, 3, "QQ"},
        {"new text", 8, 8, Delete, 0, 2, ""},
        {"new text", 1, 6, Replace, 0, 2, "RR"},
        {"new text", 2, 2, Insert, 2, 2, "at caret"},
        {"new text", 4, 4, Replace, 2, 6, "xy"},
        {"new text", 0, 3, Delete, 5, 8, ""},
        {"new text", 7, 1, Delete, 6, 2, ""},
        {"\xD0\xB4\xD0\xB0\r\n\xF0\x9F\x98\x80!", 6, 6, Insert, 3, 3, "x\ny"},
        {"\xD0\xB4\xD0\xB0\r\n\xF0\x9F\x98\x80!", 0, 0, Replace, 1, 5, QString::fromUtf8("\xC3\xA9")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Printable(Shown(c.bytes)) + " op " + std::to_string(c.op) + " " + std::to_string(c.from) +
                     ".." + std::to_string(c.to));
        Fields fields(c.bytes);
        // Both fields get the same selection before the edit, because the caret left afterwards
        // depends on it.
        for (QAccessibleTextInterface* text : {fields.Ours(), fields.Theirs()})
            text->setSelection(0, c.anchor, c.caret);
        for (QAccessibleEditableTextInterface* edit : {fields.OursEditable(), fields.TheirsEditable()}) {
            if (c.op == Insert)
                edit->insertText(c.from, c.text);
            else if (c.op == Delete)
                edit->deleteText(c.from, c.to);
            else
                edit->replaceText(c.from, c.to, c.text);
        }
        QAccessibleTextInterface* ours = fields.Ours();
        QAccessibleTextInterface* theirs = fields.Theirs();
        // The stock field's plain text is the expected result, breaks included.
        EXPECT_EQ(Printable(ours->text(0, ours->characterCount())), Printable(fields.stock.toPlainText()));
        EXPECT_EQ(ours->cursorPosition(), theirs->cursorPosition());
        int ourStart = -1, ourEnd = -1, theirStart = -1, theirEnd = -1;
        ours->selection(0, &ourStart, &ourEnd);
        theirs->selection(0, &theirStart, &theirEnd);
        EXPECT_EQ(std::make_pair(ourStart, ourEnd), std::make_pair(theirStart, theirEnd));
        // Even after "x\ny" is inserted, the store must hold only CR LF breaks.
        EXPECT_TRUE(BreaksAreCrLf(fields.view.Store().Snapshot().ToString()));
        fields.view.Undo();
        // A single Undo must bring back the exact original bytes, so each edit is one undo step.
        EXPECT_EQ(fields.view.Store().Snapshot().ToString(), c.bytes);
    }
}

// ---- geometry ----

TEST(MemoAccessibleGeometry, CharacterRectsAndPointsAnswerEachOther)
{
    // The first line shows a 0, b 1, space 2, П 3, р 4, space 5, the emoji at 6 and 7, space 8, c
    // 9, d 10. The 200 lines after it put the last character far below the view.
    std::string bytes = "ab \xD0\x9F\xD1\x80 \xF0\x9F\x98\x80 cd\r\n";
    for (int line = 0; line < 200; ++line)
        bytes += "more lines below\r\n";
    Fields fields(bytes);
    QAccessibleTextInterface* text = fields.Ours();
    // The viewport is mapped to global coordinates, the same space characterRect and offsetAtPoint
    // use.
    const QRect viewport(fields.view.viewport()->mapToGlobal(QPoint(0, 0)), fields.view.viewport()->size());
    // These positions are character starts: spaces and the emoji's second half are left out.
    for (const int position : {0, 1, 3, 4, 6, 9, 10}) {
        const QRect rect = text->characterRect(position);
        EXPECT_FALSE(rect.isEmpty()) << position;
        EXPECT_TRUE(viewport.contains(rect.center())) << position;
        // Hitting the centre of a character's rectangle must give that same position back.
        EXPECT_EQ(text->offsetAtPoint(rect.center()), position);
    }
    EXPECT_TRUE(text->characterRect(text->characterCount() - 1).isEmpty()) << "far below the view";
    // A point above and to the left of the viewport is no character, which reads as -1.
    EXPECT_EQ(text->offsetAtPoint(viewport.topLeft() - QPoint(5, 5)), -1);
}

// ---- a big text ----

TEST(MemoAccessibleBigText, CountsAndUnitsNearTheEndOfEightMebibytes)
{
    std::string bytes;
    bytes.reserve(8 << 20);
    int lines = 0;
    // Lines end in CR LF until the text reaches 8 MiB. The closing "The end. Really" has no break,
    // so the last paragraph is 15 characters, from count-15 to count.
    while (bytes.size() < (8u << 20)) {
        bytes += "Line " + std::to_string(lines++) + " has \xD0\xB4\xD0\xB0 words.\r\n";
    }
    bytes += "The end. Really";
    // Tail and count are taken before the bytes are moved into the view.
    const QString tail = Shown(bytes.substr(bytes.size() - 64));
    const int count = int(Shown(bytes).size());
    MemoView view(Utf8CodePage());
    LookLikeTheTextArea(view);
    view.SetText(std::move(bytes));
    QAccessibleTextInterface* text = QAccessible::queryAccessibleInterface(&view)->textInterface();
    ASSERT_EQ(text->characterCount(), count);
    EXPECT_EQ(text->text(count - 6, count), QStringLiteral("Really"));
    struct Case {
        int offset;
        Boundary boundary;
        int start, end;
        const char* text;
    };
    // The sentence at count-12 is "The end. " with its trailing space, ending where "Really"
    // begins.
    const Case cases[] = {
        {count - 3, QAccessible::CharBoundary, count - 3, count - 2, "l"},
        {count - 3, QAccessible::WordBoundary, count - 6, count, "Really"},
        {count - 3, QAccessible::SentenceBoundary, count - 6, count, "Really"},
        {count - 12, QAccessible::SentenceBoundary, count - 15, count - 6, "The end. "},
        {count - 3, QAccessible::LineBoundary, count - 15, count, "The end. Really"},
        {count, QAccessible::ParagraphBoundary, count - 15, count, "The end. Really"},
    };
    for (const Case& c : cases) {
        int start = -1;
        int end = -1;
        const QString unit = text->textAtOffset(c.offset, c.boundary, &start, &end);
        EXPECT_EQ(Describe(start, end, unit), Describe(c.start, c.end, QString::fromUtf8(c.text)))
            << "boundary " << int(c.boundary);
    }
    int start = -1;
    int end = -1;
    const QString previous = text->textBeforeOffset(count - 15, QAccessible::ParagraphBoundary, &start, &end);
    // The paragraph before the last is the second-to-last "\n"-separated section of the tail, that
    // is, the last numbered line.
    EXPECT_EQ(previous, tail.section(u'\n', -2, -2));
    // It ends at count-16, just before the break that precedes the last paragraph.
    EXPECT_EQ(end, count - 16);
}

TEST(MemoAccessibleBigText, AParagraphOfMegabytesIsServedInBoundedPieces)
{
    std::string bytes;
    // A single paragraph of over 8 MiB with no breaks at all.
    while (bytes.size() < (8u << 20))
        bytes += "word \xD0\xB4\xD0\xB0 ";
    bytes += "last";
    const int count = int(Shown(bytes).size());
    MemoView view(Utf8CodePage());
    LookLikeTheTextArea(view);
    view.SetText(std::move(bytes));
    QAccessibleTextInterface* text = QAccessible::queryAccessibleInterface(&view)->textInterface();
    for (const int offset : {0, count / 2, count - 2, count}) {
        int start = -1;
        int end = -1;
        // Each paragraph answer is a bounded piece that contains the offset, and it must match
        // text() over the same range.
        const QString piece = text->textAtOffset(offset, QAccessible::ParagraphBoundary, &start, &end);
        EXPECT_LE(start, offset);
        EXPECT_GE(end, offset);
        EXPECT_LE(piece.size(), qsizetype(MemoTextBoundaries::ParagraphLimit));
        EXPECT_EQ(piece, text->text(start, end));
    }
    // Read piece after piece, the paragraph comes whole: no gap, no overlap.
    int start = 0;
    int end = 0;
    // Start and end are passed both in and out. textAfterOffset reads start before writing the
    // next piece's bounds into it.
    text->textAtOffset(0, QAccessible::ParagraphBoundary, &start, &end);
    while (end < count) {
        const int previousEnd = end;
        const QString piece = text->textAfterOffset(start, QAccessible::ParagraphBoundary, &start, &end);
        // Each piece begins exactly where the previous one ended, so the paragraph is read with no
        // gap or overlap.
        ASSERT_EQ(start, previousEnd);
        ASSERT_GT(end, start);
        ASSERT_LE(piece.size(), qsizetype(MemoTextBoundaries::ParagraphLimit));
    }
    EXPECT_EQ(end, count);
    // Word and line answers near the end still end in "last", even inside a paragraph this long.
    EXPECT_EQ(text->textAtOffset(count - 2, QAccessible::WordBoundary, &start, &end), QStringLiteral("last"));
    EXPECT_EQ(text->textAtOffset(count - 2, QAccessible::LineBoundary, &start, &end).right(4), QStringLiteral("last"));
    EXPECT_EQ(end, count);
}

} // namespace

// Where MemoLayout cuts a paragraph of more than UnitLimit bytes, and what a
// user must not see of it: no visual line starts inside a grapheme cluster,
// no caret stands inside one, lines of words end where the paragraph laid
// out whole would end them, and character steps, word moves and the word
// under a double click are the whole paragraph's. The paragraph's own
// answers come from one QTextLayout or QTextDocument over all of it.

#include "engine/text_store.h"
#include "ui/qt/memo/layout.h"
#include "vcl/code_page.h"

#include <gtest/gtest.h>

#include <QTextBoundaryFinder>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include <random>
#include <string>
#include <vector>

namespace {

constexpr std::size_t KiB = 1024;

std::string Utf8(const QString& text) { return text.toStdString(); }

// `cluster` over and over after an "x", to more than `size` bytes.
std::string Repeated(const QString& cluster, std::size_t size)
{
    const std::string one = Utf8(cluster);
    std::string text = "x";
    while (text.size() <= size)
        text += one;
    return text;
}

struct ClusterCase {
    const char* name;
    QString cluster;
};

// Clusters of more than one code point, which a cut at a chunk edge split.
const ClusterCase Clusters[] = {
    {"combining accent", QStringLiteral("e\u0301")},
    {"two combining marks", QStringLiteral("a\u0308\u0323")},
    {"ZWJ family", QString::fromUtf8("\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7")},
    {"skin tone", QString::fromUtf8("\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD")},
    {"Hangul in jamo", QStringLiteral("\u1100\u1161\u11A8")},
    {"CJK with a variation selector", QStringLiteral("\u845B\U000E0100")},
    {"Hebrew with points", QStringLiteral("\u05E9\u05C1\u05B8")},
    {"Arabic with a vowel mark", QStringLiteral("\u0628\u0650")},
    // Which regional indicators pair up into flags depends on how many come
    // in front: a run of them longer than the window around a cut may be cut
    // inside a flag, so the runs here are short.
    {"flags", QString::fromUtf8("\xF0\x9F\x87\xBA\xF0\x9F\x87\xA6\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA" "a")},
};

// The bytes of a paragraph [start, end) of `store` and its decoding.
struct Paragraph {
    std::size_t start;
    std::size_t end;
    QString text;
    std::vector<std::size_t> byteOf; // byte offset of each UTF-16 position, and of the end

    Paragraph(const TextStore& store, std::size_t at)
        : start(store.ParagraphStart(at)), end(store.ParagraphEnd(at)),
          text(QString::fromStdString(store.Read(start, end - start)))
    {
        std::size_t byte = start;
        for (qsizetype i = 0; i < text.size(); ++i) {
            byteOf.push_back(byte);
            if (text[i].isHighSurrogate()) {
                byteOf.push_back(byte); // inside the pair: the character's start
                byte += 4;
                ++i;
            } else {
                byte += static_cast<std::size_t>(QString(text[i]).toUtf8().size());
            }
        }
        byteOf.push_back(byte);
    }
    // The byte offsets of the boundaries of one kind, in order.
    std::vector<std::size_t> Boundaries(QTextBoundaryFinder::BoundaryType type) const
    {
        std::vector<std::size_t> found;
        QTextBoundaryFinder finder(type, text);
        for (qsizetype p = finder.position(); p >= 0; p = finder.toNextBoundary())
            found.push_back(byteOf[static_cast<std::size_t>(p)]);
        return found;
    }
    int PositionOf(std::size_t offset) const
    {
        return static_cast<int>(std::lower_bound(byteOf.begin(), byteOf.end(), offset) - byteOf.begin());
    }
};

// Two lists of offsets are the same; where they are not, the first
// difference and what surrounds it.
testing::AssertionResult SameOffsets(const std::vector<std::size_t>& actual, const std::vector<std::size_t>& expected)
{
    const auto [a, e] = std::mismatch(actual.begin(), actual.end(), expected.begin(), expected.end());
    if (a == actual.end() && e == expected.end())
        return testing::AssertionSuccess();
    const std::size_t index = static_cast<std::size_t>(a - actual.begin());
    testing::AssertionResult failure = testing::AssertionFailure();
    failure << "first difference at index " << index << " of " << actual.size() << " and " << expected.size()
            << "\n  actual:  ";
    for (std::size_t i = index > 2 ? index - 2 : 0; i < std::min(actual.size(), index + 3); ++i)
        failure << actual[i] << " ";
    failure << "\n  expected: ";
    for (std::size_t i = index > 2 ? index - 2 : 0; i < std::min(expected.size(), index + 3); ++i)
        failure << expected[i] << " ";
    return failure;
}

bool Contains(const std::vector<std::size_t>& sorted, std::size_t offset)
{
    return std::binary_search(sorted.begin(), sorted.end(), offset);
}

// The units of the paragraph [start, end), in order.
std::vector<MemoLayout::Unit> UnitsOf(const MemoLayout& layout, std::size_t start, std::size_t end)
{
    std::vector<MemoLayout::Unit> units;
    for (std::size_t at = start;; at = units.back().end) {
        units.push_back(layout.UnitAt(at));
        if (units.back().end >= end)
            return units;
    }
}

// The start of every visual line of the paragraph starting at `start`.
std::vector<std::size_t> LineStarts(MemoLayout& layout, std::size_t start, std::size_t end)
{
    std::vector<std::size_t> starts;
    for (VisualLine line = layout.LineAt(start);; line = layout.Move(line, 1)) {
        starts.push_back(layout.LineStart(line));
        if (layout.LineEnd(line) >= end || layout.IsLast(line))
            return starts;
    }
}

// ---- clusters at cuts ----

// Every piece starts a visual line on a grapheme boundary, and a click
// anywhere on a line lands on one. (Inside a piece the lines are Qt's: it
// shapes a run of text in items of at most 4096 units and may wrap
// "anywhere" text at an item's end even inside a cluster, in the stock
// field too.)
TEST(MemoLayoutCuts, NoVisualLineOrCaretPositionIsInsideACluster)
{
    for (const ClusterCase& c : Clusters) {
        for (const bool wrap : {true, false}) {
            SCOPED_TRACE(testing::Message() << c.name << (wrap ? ", wrapped" : ", not wrapped"));
            TextStore store(Utf8CodePage());
            store.Adopt("intro\r\n" + Repeated(c.cluster, 150 * KiB) + "\r\nend");
            MemoLayout layout(store);
            layout.SetWidth(300);
            layout.SetWrap(wrap);
            const Paragraph paragraph(store, 7);
            const std::vector<std::size_t> graphemes = paragraph.Boundaries(QTextBoundaryFinder::Grapheme);
            const std::vector<MemoLayout::Unit> units = UnitsOf(layout, paragraph.start, paragraph.end);
            ASSERT_GT(units.size(), 5u);
            for (const MemoLayout::Unit& unit : units) {
                ASSERT_TRUE(Contains(graphemes, unit.start)) << "a piece starts at " << unit.start;
                EXPECT_EQ(layout.LineStart(layout.LineAt(unit.start)), unit.start);
            }
            // (Unwrapped, a line of more than 4096 units gets hits from
            // QTextLine::xToCursor that are off the mark.)
            if (!wrap)
                continue;
            for (const std::size_t start : LineStarts(layout, paragraph.start, paragraph.end)) {
                if (!Contains(graphemes, start))
                    continue; // one of Qt's own, see above
                const VisualLine line = layout.LineAt(start);
                for (const qreal x : {-5.0, 3.0, 150.0, 299.0, 400.0})
                    ASSERT_TRUE(Contains(graphemes, layout.OffsetAtX(line, x))) << "x " << x << " on " << start;
            }
        }
    }
}

// Right and Left (and Delete, which takes what Right passes) step over
// exactly the paragraph's graphemes, at cuts too.
TEST(MemoLayoutCuts, CharacterStepsAreTheParagraphsGraphemes)
{
    for (const ClusterCase& c : Clusters) {
        SCOPED_TRACE(c.name);
        TextStore store(Utf8CodePage());
        store.Adopt(Repeated(c.cluster, 100 * KiB));
        MemoLayout layout(store);
        layout.SetWidth(300);
        const Paragraph paragraph(store, 0);
        const std::vector<std::size_t> graphemes = paragraph.Boundaries(QTextBoundaryFinder::Grapheme);
        std::vector<std::size_t> forward{0};
        while (forward.back() < store.Size())
            forward.push_back(layout.NextCursorPosition(forward.back(), QTextLayout::SkipCharacters));
        EXPECT_TRUE(SameOffsets(forward, graphemes));
        std::vector<std::size_t> backward{store.Size()};
        while (backward.back() > 0)
            backward.push_back(layout.PreviousCursorPosition(backward.back(), QTextLayout::SkipCharacters));
        std::reverse(backward.begin(), backward.end());
        EXPECT_TRUE(SameOffsets(backward, graphemes));
    }
}

// ---- lines of words ----

std::string Words(std::size_t size, unsigned seed)
{
    static const char* const words[] = {"Lorem", "ipsum", "dolor", "sit", "amet,", "consectetur", "adipiscing",
                                        "elit,", "sed", "do", "eiusmod", "tempor", "incididunt", "ut", "labore",
                                        "et", "dolore", "magna", "aliqua.", "съешь", "ещё", "中文字", "x"};
    std::mt19937 random(seed);
    std::string text;
    while (text.size() < size) {
        text += words[random() % std::size(words)];
        if (random() % 7 == 0)
            text += std::to_string(random() % 100000);
        text += random() % 13 == 0 ? "  " : " ";
    }
    return text;
}

// A long paragraph of words wraps as it would laid out whole, where its
// lines hold a handful of words: no line ends early at a cut. (In lines of
// twenty words a wrap from 4 KiB in front of a cut often has not met the
// paragraph's own by then: see the next test.)
TEST(MemoLayoutCuts, WordsWrapAsTheWholeParagraph)
{
    for (const unsigned seed : {1u, 2u, 3u}) {
        for (const int width : {97, 300}) {
            SCOPED_TRACE(testing::Message() << "seed " << seed << ", width " << width);
            TextStore store(Utf8CodePage());
            store.Adopt(Words(200 * KiB, seed));
            MemoLayout layout(store);
            layout.SetWidth(width);
            const Paragraph paragraph(store, 0);
            QTextLayout whole(paragraph.text, QFont());
            QTextOption option;
            option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
            whole.setTextOption(option);
            std::vector<std::size_t> expected;
            whole.beginLayout();
            for (QTextLine line = whole.createLine(); line.isValid(); line = whole.createLine()) {
                line.setLineWidth(width);
                expected.push_back(paragraph.byteOf[static_cast<std::size_t>(line.textStart())]);
            }
            whole.endLayout();
            EXPECT_TRUE(SameOffsets(LineStarts(layout, 0, store.Size()), expected));
        }
    }
}

// Words of 300 to 1900 bytes: the store looks back only 1 KiB from where it
// would cut a chunk for a space, so its chunk edges fall inside them.
std::string LongishWords(unsigned seed)
{
    std::mt19937 random(seed);
    std::string text;
    while (text.size() < 300 * KiB) {
        const std::size_t length = 300 + random() % 1600;
        for (std::size_t end = text.size() + length; text.size() < end;)
            text += random() % 2 == 0 ? "a" : "\xd0\xb6";
        text += ' ';
    }
    return text;
}

// In text with spaces every cut falls on a line-break opportunity, so the
// line in front of it ends at a word: unwrapped, at the first one after the
// chunk edge; wrapped, where a wrapped line starts (between words, as long
// as no word is wider than the line).
TEST(MemoLayoutCuts, CutsFallBetweenWords)
{
    const struct {
        const char* name;
        std::string text;
        int width; // 0: not wrapped
    } cases[] = {
        {"long words, not wrapped", LongishWords(10), 0},
        {"words, not wrapped", Words(300 * KiB, 9), 0},
        {"words, 300 pixels", Words(300 * KiB, 9), 300},
        {"words, 2000 pixels", Words(300 * KiB, 9), 2000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TextStore store(Utf8CodePage());
        store.Adopt(std::string(c.text));
        MemoLayout layout(store);
        layout.SetWrap(c.width != 0);
        layout.SetWidth(c.width);
        const Paragraph paragraph(store, 0);
        const std::vector<std::size_t> breaks = paragraph.Boundaries(QTextBoundaryFinder::Line);
        const std::vector<MemoLayout::Unit> units = UnitsOf(layout, 0, store.Size());
        ASSERT_GT(units.size(), 10u);
        for (const MemoLayout::Unit& unit : units)
            EXPECT_TRUE(Contains(breaks, unit.start)) << "a cut at " << unit.start;
    }
}

// ---- words over cuts ----

// Words of 300 bytes to 100 KiB, some of letters, some of clusters, with
// punctuation and runs of spaces: most cuts fall inside a word.
std::string LongWords(unsigned seed)
{
    static const char* const pieces[] = {"a", "ж", "e\xcc\x81", "\xe4\xb8\xad"};
    std::mt19937 random(seed);
    std::string text;
    while (text.size() < 400 * KiB) {
        const std::size_t length = random() % 11 == 0 ? 100 * KiB : 300 + random() % 4000;
        const char* piece = pieces[random() % std::size(pieces)];
        for (std::size_t end = text.size() + length; text.size() < end;)
            text += piece;
        text += random() % 3 == 0 ? ", " : random() % 2 == 0 ? "   " : " ";
    }
    return text;
}

TEST(MemoLayoutCuts, WordMovesAreTheParagraphsOwn)
{
    TextStore store(Utf8CodePage());
    store.Adopt("first\r\n" + LongWords(4) + "\r\nlast");
    MemoLayout layout(store);
    layout.SetWidth(300);
    const Paragraph paragraph(store, 7);
    ASSERT_GT(UnitsOf(layout, paragraph.start, paragraph.end).size(), 20u);
    QTextLayout whole(paragraph.text);
    for (const bool forward : {true, false}) {
        SCOPED_TRACE(forward ? "forward" : "backward");
        std::size_t offset = forward ? paragraph.start : paragraph.end;
        int position = forward ? 0 : int(paragraph.text.size());
        for (int steps = 0; forward ? position < paragraph.text.size() : position > 0; ++steps) {
            position = forward ? whole.nextCursorPosition(position, QTextLayout::SkipWords)
                               : whole.previousCursorPosition(position, QTextLayout::SkipWords);
            offset = forward ? layout.NextCursorPosition(offset, QTextLayout::SkipWords)
                             : layout.PreviousCursorPosition(offset, QTextLayout::SkipWords);
            ASSERT_EQ(offset, paragraph.byteOf[static_cast<std::size_t>(position)]) << "step " << steps;
        }
    }
}

// A double click at a cut, next to one and anywhere else selects the word
// the stock field's cursor selects in the whole paragraph.
TEST(MemoLayoutCuts, DoubleClickWordsAreTheParagraphsOwn)
{
    TextStore store(Utf8CodePage());
    store.Adopt(LongWords(5));
    MemoLayout layout(store);
    layout.SetWidth(300);
    const Paragraph paragraph(store, 0);
    QTextDocument document(paragraph.text);
    std::vector<std::size_t> offsets;
    for (const MemoLayout::Unit& unit : UnitsOf(layout, 0, store.Size())) {
        for (const std::size_t offset : {unit.start, unit.end})
            offsets.push_back(offset);
        const int cut = paragraph.PositionOf(unit.start);
        if (cut > 0)
            offsets.push_back(paragraph.byteOf[cut - 1]);
    }
    std::mt19937 random(6);
    for (int k = 0; k < 60; ++k)
        offsets.push_back(paragraph.byteOf[random() % paragraph.byteOf.size()]);
    for (const std::size_t offset : offsets) {
        QTextCursor cursor(&document);
        cursor.setPosition(paragraph.PositionOf(offset));
        cursor.select(QTextCursor::WordUnderCursor);
        const std::pair expected(paragraph.byteOf[cursor.selectionStart()], paragraph.byteOf[cursor.selectionEnd()]);
        ASSERT_EQ(layout.WordAt(offset), expected) << "at " << offset;
    }
}

// A word longer than WordReach either side is taken as far as that, in
// whole graphemes, and a word move through it goes as far.
TEST(MemoLayoutCuts, AHugeWordIsTakenUpToTheReach)
{
    TextStore store(Utf8CodePage());
    store.Adopt("a " + Repeated(QStringLiteral("e\u0301"), 3 * KiB * KiB) + " b");
    MemoLayout layout(store);
    layout.SetWidth(300);
    const Paragraph paragraph(store, 0);
    const std::vector<std::size_t> graphemes = paragraph.Boundaries(QTextBoundaryFinder::Grapheme);
    const std::size_t middle = store.CharacterStart(store.Size() / 2);
    const auto [start, end] = layout.WordAt(middle);
    EXPECT_TRUE(Contains(graphemes, start));
    EXPECT_TRUE(Contains(graphemes, end));
    EXPECT_LE(start, middle - MemoLayout::WordReach + 8);
    EXPECT_GE(end, middle + MemoLayout::WordReach - 8);
    const std::size_t next = layout.NextCursorPosition(middle, QTextLayout::SkipWords);
    EXPECT_TRUE(Contains(graphemes, next));
    EXPECT_GE(next, middle + MemoLayout::WordReach - 8);
    const std::size_t previous = layout.PreviousCursorPosition(middle, QTextLayout::SkipWords);
    EXPECT_TRUE(Contains(graphemes, previous));
    EXPECT_LE(previous, middle - MemoLayout::WordReach + 8);
}

// ---- edits near cuts ----

// Edits at and around cuts, one after another with nothing asked in
// between: the kept units and cuts answer as a layout that starts afresh.
TEST(MemoLayoutCuts, AfterEditsNearCutsKeptUnitsAnswerAsFreshOnes)
{
    TextStore store(Utf8CodePage());
    store.Adopt("intro\r\n" + Repeated(QStringLiteral("e\u0301"), 90 * KiB) + "\r\n" + Words(120 * KiB, 7));
    MemoLayout kept(store);
    kept.SetWidth(300);
    const auto look = [&](MemoLayout& layout) {
        std::vector<std::size_t> starts;
        for (std::size_t paragraph = 0; paragraph <= store.LineBreakCount(); ++paragraph) {
            const std::size_t start = store.ParagraphStartAt(paragraph);
            const std::vector<std::size_t> lines = LineStarts(layout, start, store.ParagraphEnd(start));
            starts.insert(starts.end(), lines.begin(), lines.end());
        }
        return starts;
    };
    look(kept);
    const char* const inserted[] = {"\xcc\x81", " ", "", "word ", "\xe2\x80\x8d", "\r\n", ""};
    std::mt19937 random(8);
    for (int round = 0; round < 6; ++round) {
        for (int edit = 0; edit < 4; ++edit) {
            // A fresh layout finds the cuts, so the kept one is asked nothing.
            MemoLayout guide(store);
            guide.SetWidth(300);
            const std::size_t somewhere = store.CharacterStart(random() % store.Size());
            const std::size_t near = guide.UnitAt(somewhere).start + random() % 7;
            const std::size_t at = store.CharacterStart(std::min(store.Size(), near));
            const std::string bytes = inserted[random() % std::size(inserted)];
            const std::size_t removed = bytes.empty() ? store.CharacterStart(std::min(store.Size(), at + 3)) - at : 0;
            const std::string gone = store.Read(at, removed);
            if (gone.find_first_of("\r\n") != std::string::npos)
                continue;
            store.Erase(at, removed);
            store.Insert(at, bytes);
            kept.TextChanged(at, removed, bytes.size());
        }
        SCOPED_TRACE(testing::Message() << "round " << round);
        MemoLayout fresh(store);
        fresh.SetWidth(300);
        ASSERT_TRUE(SameOffsets(look(kept), look(fresh)));
    }
}

} // namespace

// MemoLayout where it has no stock counterpart: long paragraphs cut into
// units at the store's chunk edges, moves over units and paragraphs up to
// the ends of the text, a cache of laid-out units that keeps up with edits
// and settings, and texts of many megabytes of which only the asked part is
// laid out.

#include "engine/text_store.h"
#include "ui/qt/memo/layout.h"
#include "vcl/code_page.h"

#include <gtest/gtest.h>

#include <QTextLayout>

#include <algorithm>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::size_t KiB = 1024;

std::string Words(std::size_t size, unsigned seed)
{
    static const char* const words[] = {"lorem", "ipsum", "dolor", "sit", "amet,", "съешь", "ещё", "x", "consectetur"};
    std::mt19937 random(seed);
    std::string text;
    while (text.size() < size) {
        text += words[random() % std::size(words)];
        text += ' ';
    }
    return text;
}

// ---- visual lines at the ends of the text ----

// Line starts from the first line on, one Move at a time; each line starts
// where the one before ends, or past the CR LF that ends it.
std::vector<std::size_t> WalkForward(MemoLayout& layout, const TextStore& store, VisualLine line)
{
    std::vector<std::size_t> starts{layout.LineStart(line)};
    while (!layout.IsLast(line)) {
        long long moved = 0;
        const VisualLine next = layout.Move(line, 1, &moved);
        EXPECT_EQ(moved, 1);
        const std::size_t end = layout.LineEnd(line);
        EXPECT_EQ(layout.LineStart(next), end + (store.At(end) == '\r' ? 2 : 0));
        line = next;
        starts.push_back(layout.LineStart(line));
    }
    return starts;
}

TEST(MemoLayoutLines, MovesStopAtTheEndsOfTheText)
{
    const struct {
        std::string bytes;
        std::vector<std::size_t> starts; // empty: many lines, not listed
    } cases[] = {
        {"", {0}},
        {"x", {0}},
        {"a\r\n", {0, 3}},
        {"\r\n\r\n", {0, 2, 4}},
        {"ab\r\ncd", {0, 4}},
        {"intro\r\n" + Words(100 * KiB, 1) + "\r\n\r\nend", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes.substr(0, 20));
        TextStore store(Utf8CodePage());
        store.Adopt(std::string(c.bytes));
        MemoLayout layout(store);
        layout.SetWidth(300);
        const VisualLine first = layout.LineAt(0);
        EXPECT_TRUE(layout.IsFirst(first));
        const std::vector<std::size_t> starts = WalkForward(layout, store, first);
        if (!c.starts.empty()) {
            EXPECT_EQ(starts, c.starts);
        }
        const VisualLine last = layout.LineAt(store.Size());
        const long long span = static_cast<long long>(starts.size()) - 1;
        EXPECT_TRUE(layout.IsLast(last));
        EXPECT_EQ(layout.LineEnd(last), store.Size());
        long long moved = -1;
        EXPECT_EQ(layout.Move(first, span + 5, &moved), last);
        EXPECT_EQ(moved, span);
        EXPECT_EQ(layout.Move(last, -span - 5, &moved), first);
        EXPECT_EQ(moved, -span);
        EXPECT_EQ(layout.Move(last, 1, &moved), last);
        EXPECT_EQ(moved, 0);
        EXPECT_EQ(layout.Move(first, -1, &moved), first);
        EXPECT_EQ(moved, 0);
        // Backwards, line by line, meets the same lines.
        std::vector<std::size_t> backwards;
        for (VisualLine line = last;; line = layout.Move(line, -1)) {
            backwards.insert(backwards.begin(), layout.LineStart(line));
            if (layout.IsFirst(line))
                break;
        }
        EXPECT_EQ(backwards, starts);
    }
}

TEST(MemoLayoutLines, DecodedShowsEachBreakAsOneNewline)
{
    TextStore store(Utf8CodePage());
    store.Adopt("ab\r\nc\xff\r\n\r\nd");
    const MemoLayout layout(store);
    EXPECT_EQ(layout.Decoded(0, store.Size()), QString("ab\nc") + QChar(0xDCFF) + "\n\nd");
    EXPECT_EQ(layout.Decoded(1, 4), "b\n");
    EXPECT_EQ(layout.Decoded(3, 3), "");
}

// ---- long paragraphs ----

// The units of the paragraph holding `offset`, in order.
std::vector<MemoLayout::Unit> UnitsOfParagraph(const MemoLayout& layout, const TextStore& store, std::size_t offset)
{
    std::vector<MemoLayout::Unit> units;
    const std::size_t end = store.ParagraphEnd(offset);
    for (std::size_t at = store.ParagraphStart(offset);; at = units.back().end) {
        units.push_back(layout.UnitAt(at));
        if (units.back().end >= end)
            return units;
    }
}

// Each cut is made in the 2 KiB after a chunk edge (memo_layout_cut.h).
TEST(MemoLayoutUnits, LongParagraphsAreCutNearChunkEdgesWithNoSliverAtTheirEnds)
{
    std::string cyrillicRun;
    while (cyrillicRun.size() < 150 * KiB)
        cyrillicRun += "ж";
    const struct {
        const char* name;
        std::string paragraph;
    } cases[] = {
        {"a unit's worth", std::string(MemoLayout::UnitLimit, 'w')},
        {"words", Words(KiB * KiB, 2)},
        {"no space", std::string(200 * KiB + 7, 'x')},
        {"no space, two-byte letters", cyrillicRun},
        {"just past a unit", std::string(MemoLayout::UnitLimit - 11, 'y') + " 1234567890 "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TextStore store(Utf8CodePage());
        store.Adopt("first\r\n" + c.paragraph + "\r\nlast");
        const MemoLayout layout(store);
        const std::size_t start = 7;
        const std::size_t end = start + c.paragraph.size();
        const std::vector<MemoLayout::Unit> units = UnitsOfParagraph(layout, store, start);
        EXPECT_EQ(units.front().start, start);
        EXPECT_EQ(units.back().end, end);
        if (c.paragraph.size() <= MemoLayout::UnitLimit) {
            EXPECT_EQ(units.size(), 1u);
            continue;
        }
        EXPECT_GE(units.front().end - units.front().start, 2 * KiB);
        EXPECT_GE(units.back().end - units.back().start, KiB);
        for (const MemoLayout::Unit& unit : units) {
            EXPECT_LE(unit.end - unit.start, 20 * KiB);
            if (unit.start != start) {
                EXPECT_LT(unit.start - store.ChunkEdgeAtOrBefore(unit.start), 2 * KiB);
            }
            for (const std::size_t inside : {unit.start, (unit.start + unit.end) / 2, unit.end - 1}) {
                const MemoLayout::Unit found = layout.UnitAt(inside);
                EXPECT_EQ(std::pair(found.start, found.end), std::pair(unit.start, unit.end));
            }
        }
        EXPECT_EQ(layout.UnitAt(end).start, units.back().start);
    }
}

// A unit cut from a long paragraph wraps as its slice would alone, and
// the caret steps over a cut like over any other character edge.
TEST(MemoLayoutUnits, AUnitLaysOutAsItsSliceAlone)
{
    TextStore store(Utf8CodePage());
    store.Adopt(Words(KiB * KiB, 3));
    MemoLayout layout(store);
    layout.SetWidth(400);
    const std::vector<MemoLayout::Unit> units = UnitsOfParagraph(layout, store, 0);
    ASSERT_GT(units.size(), 3u);
    for (const MemoLayout::Unit& unit : {units[0], units[units.size() / 2], units.back()}) {
        SCOPED_TRACE(unit.start);
        const std::string slice = store.Read(unit.start, unit.end - unit.start);
        QTextLayout alone(QString::fromStdU16String(Utf8CodePage().Decode(slice, LineBreaks::Paragraphs)), QFont());
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        alone.setTextOption(option);
        alone.beginLayout();
        for (QTextLine line = alone.createLine(); line.isValid(); line = alone.createLine())
            line.setLineWidth(400);
        alone.endLayout();
        ASSERT_EQ(layout.LineCount(unit.start), alone.lineCount());
        for (int line = 0; line < alone.lineCount(); ++line) {
            const QString before = alone.text().left(alone.lineAt(line).textStart());
            const std::size_t expected = unit.start + Utf8CodePage().EncodedLength(before.toStdU16String(), LineBreaks::Keep);
            EXPECT_EQ(layout.LineStart({unit.start, line}), expected) << "line " << line;
        }
        if (unit.start == 0)
            continue;
        const std::size_t before = layout.PreviousCursorPosition(unit.start, QTextLayout::SkipCharacters);
        EXPECT_EQ(before, store.CharacterStart(unit.start - 1));
        EXPECT_EQ(layout.NextCursorPosition(before, QTextLayout::SkipCharacters), unit.start);
    }
}

// ---- the cache ----

TEST(MemoLayoutCache, AnEditInALongParagraphLaysOutOnlyItsUnitAgain)
{
    TextStore store(Utf8CodePage());
    store.Adopt("intro\r\n" + Words(KiB * KiB, 4) + "\r\noutro");
    MemoLayout layout(store);
    const std::vector<MemoLayout::Unit> units = UnitsOfParagraph(layout, store, 7);
    const std::size_t middle = units.size() / 2;
    const auto askAll = [&](std::size_t shift) {
        layout.LineCount(0);
        for (std::size_t k = middle - 1; k <= middle + 1; ++k)
            layout.LineCount(units[k].start + (k > middle ? shift : 0));
        layout.LineCount(store.ParagraphStart(store.Size()));
    };
    askAll(0);
    const std::size_t before = layout.LayoutsDone();
    const std::size_t at = store.CharacterStart(units[middle].start + 100);
    store.Insert(at, "new words ");
    layout.TextChanged(at, 0, 10);
    askAll(10);
    EXPECT_EQ(layout.LayoutsDone(), before + 1);
    EXPECT_EQ(layout.UnitAt(at).end, units[middle].end + 10);
}

struct Edit {
    std::size_t at;
    std::size_t removed;
    std::string inserted;
};

// Scripted edits that turn a long paragraph round, split and join it, then
// random ones: at the edges of units and anywhere else, joining and
// splitting paragraphs, big enough to make the store cut its chunks anew.
Edit NextEdit(int index, const TextStore& store, const MemoLayout& layout, std::mt19937& random)
{
    const std::size_t longStart = store.ParagraphStartAt(3);
    const std::size_t middle = store.CharacterStart(longStart + 40 * KiB);
    switch (index) {
    case 0: return {longStart + 3, 0, "שלום "};
    case 1: return {middle, 0, "\r\n"};
    case 2: return {middle, 2, ""};
    case 3: return {longStart + 3, std::string_view("שלום ").size(), ""};
    }
    const std::size_t somewhere = store.CharacterStart(random() % (store.Size() + 1));
    const std::size_t edges[] = {somewhere, layout.UnitAt(somewhere).start, layout.UnitAt(somewhere).end};
    const std::size_t at = edges[index % 3];
    switch (random() % 4) {
    case 0: return {at, 0, "typed "};
    case 1: return {at, 0, "\r\n"};
    case 2: return {at, 0, Words(17 * KiB, index)};
    default: return {at, store.CharacterStart(std::min(store.Size(), at + random() % 20000)) - at, ""};
    }
}

// Whatever the edits, a layout that kept its units answers as one that
// lays everything out afresh.
TEST(MemoLayoutCache, AfterEditsKeptUnitsAnswerAsFreshOnes)
{
    TextStore store(Utf8CodePage());
    store.Adopt("short one\r\n" + Words(4 * KiB, 5) + "\r\n\r\n12 " + Words(66 * KiB, 6) + "\r\nend");
    MemoLayout kept(store);
    kept.SetWidth(300);
    const auto lines = [&](MemoLayout& layout) {
        std::vector<std::pair<std::size_t, qreal>> all;
        for (VisualLine line = layout.LineAt(0);; line = layout.Move(line, 1)) {
            all.emplace_back(layout.LineStart(line), layout.CursorX(layout.LineStart(line)));
            if (layout.IsLast(line))
                return all;
        }
    };
    lines(kept);
    std::mt19937 random(7);
    for (int index = 0; index < 22; ++index) {
        const Edit edit = NextEdit(index, store, kept, random);
        SCOPED_TRACE(testing::Message() << "edit " << index << " at " << edit.at << " removed " << edit.removed);
        store.Erase(edit.at, edit.removed);
        store.Insert(edit.at, edit.inserted);
        kept.TextChanged(edit.at, edit.removed, edit.inserted.size());
        MemoLayout fresh(store);
        fresh.SetWidth(300);
        ASSERT_EQ(lines(kept), lines(fresh));
    }
}

// A Latin composition at the start of a long Hebrew paragraph turns every
// unit of it round, not only the one that shows it, and its end turns them
// back: kept units answer as those of a layout made afresh each time.
TEST(MemoLayoutCache, ACompositionThatTurnsALongParagraphTurnsAllItsUnits)
{
    TextStore store(Utf8CodePage());
    store.Adopt("first\r\n" + std::string("שלום ") + Words(70 * KiB, 8) + "\r\nlast");
    const std::size_t start = store.ParagraphStartAt(1);
    const auto lines = [&](MemoLayout& layout) {
        std::vector<std::pair<std::size_t, qreal>> all;
        for (VisualLine line = layout.LineAt(0);; line = layout.Move(line, 1)) {
            all.emplace_back(layout.LineStart(line), layout.CursorX(layout.LineStart(line) + 1));
            if (layout.IsLast(line))
                return all;
        }
    };
    const auto made = [&](bool composing) {
        auto layout = std::make_unique<MemoLayout>(store);
        layout->SetWidth(300);
        if (composing)
            layout->SetPreedit(start, "nihao", {});
        return layout;
    };
    MemoLayout kept(store);
    kept.SetWidth(300);
    const auto before = lines(kept);
    ASSERT_GT(kept.UnitAt(store.ParagraphEnd(start)).start, kept.UnitAt(start).end) << "one unit only";
    kept.SetPreedit(start, "nihao", {});
    const auto composing = lines(kept);
    EXPECT_EQ(composing, lines(*made(true)));
    // The last unit of the paragraph, far from the composition, runs the other way.
    const std::size_t lastUnit = kept.UnitAt(store.ParagraphEnd(start)).start;
    const auto inLastUnit = [&](const std::vector<std::pair<std::size_t, qreal>>& all) {
        return *std::find_if(all.begin(), all.end(), [&](const auto& line) { return line.first >= lastUnit; });
    };
    EXPECT_NE(inLastUnit(composing).second, inLastUnit(before).second);
    kept.ClearPreedit();
    EXPECT_EQ(lines(kept), before);
    EXPECT_EQ(lines(kept), lines(*made(false)));
}

TEST(MemoLayoutCache, ASettingLaysOutAgainOnlyWhenItChanges)
{
    const std::function<void(MemoLayout&, bool)> setters[] = {
        [](MemoLayout& l, bool other) { l.SetWidth(other ? 120 : 300); },
        [](MemoLayout& l, bool other) { l.SetAlignment(other ? Qt::AlignRight : Qt::AlignLeft); },
        [](MemoLayout& l, bool other) { l.SetWrap(!other); },
        [](MemoLayout& l, bool other) { l.SetTabStopDistance(other ? 40 : 80); },
        [](MemoLayout& l, bool other) { l.SetFont(other ? QFont("DejaVu Sans Mono") : QFont()); },
    };
    TextStore store(Utf8CodePage());
    store.Adopt("a few words\tand a tab");
    for (std::size_t k = 0; k < std::size(setters); ++k) {
        SCOPED_TRACE(k);
        MemoLayout layout(store);
        setters[k](layout, false);
        layout.LineCount(0);
        setters[k](layout, false);
        layout.LineCount(0);
        EXPECT_EQ(layout.LayoutsDone(), 1u);
        setters[k](layout, true);
        layout.LineCount(0);
        EXPECT_EQ(layout.LayoutsDone(), 2u);
    }
}

// ---- texts of many megabytes ----

// Finding a unit reads only around it: asking for a line deep in a text of
// 16 MiB lays out that line's unit and nothing in front of it.
TEST(MemoLayoutUnits, InAHugeTextOnlyTheAskedUnitIsLaidOut)
{
    std::string lines;
    while (lines.size() < 16 * KiB * KiB)
        lines += "a line of text, much like the others\r\n";
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {{"short lines", std::move(lines)}, {"one paragraph", Words(16 * KiB * KiB, 8)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TextStore store(Utf8CodePage());
        store.Adopt(std::string(c.bytes));
        MemoLayout layout(store);
        const MemoLayout::Unit unit = layout.UnitAt(store.Size() / 2);
        EXPECT_GT(unit.start, store.Size() / 2 - 18 * KiB);
        EXPECT_EQ(layout.LayoutsDone(), 0u);
        const VisualLine middle = layout.LineAt(store.Size() / 2);
        EXPECT_EQ(layout.LayoutsDone(), 1u);
        EXPECT_EQ(middle.unitStart, unit.start);
        const VisualLine last = layout.LineAt(store.Size());
        EXPECT_TRUE(layout.IsLast(last));
        EXPECT_EQ(layout.LayoutsDone(), 2u);
    }
}

} // namespace

// TextStore: random edits checked against a plain std::string after every
// step, in UTF-8 and in a single-byte code page; a table of small texts whose
// bytes put CR LF pairs and characters right where chunks are cut; and the
// preconditions of the edits.
//
// The expected answers come from the text itself: paragraph queries by
// searching a std::string, UTF-16 counts from the code page's own decoder,
// and character edges from the decoder too (an offset is a character edge
// when decoding the bytes on either side apart gives as many units as
// decoding them together).

#include "engine/text_store.h"
#include "engine/text_store_checks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

using namespace std::string_literals;

// ---------------------------------------------------------------------------
// Random edits against a std::string
// ---------------------------------------------------------------------------

namespace {

// Random bytes that keep the CR LF rule: words, spaces and CR LF pairs,
// characters of one to four bytes, a structure character UTF-8 shows as
// escapes, NUL, high single-byte bytes and every kind of broken UTF-8. Single
// bytes alone too, so that edits split and join characters.
class RandomBytes {
public:
    explicit RandomBytes(unsigned seed) : random_(seed) {}

    std::size_t Below(std::size_t bound) { return std::uniform_int_distribution<std::size_t>(0, bound - 1)(random_); }
    bool OneIn(std::size_t n) { return Below(n) == 0; }

    std::string Piece()
    {
        static const std::string pieces[] = {
            "lorem", "ipsum", " ", " ", " ", "\r\n", "\r\n\r\n", "x", "\xD1\x82\xD0\xB5\xD0\xBA\xD1\x81\xD1\x82",
            "\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x98\x80", "\xE2\x80\xA8", "\0"s, "\x80", "\xC3", "\xE2\x82",
            "\xF0\x9F\x98", "\xFF", "\xC0\xAF", "\xED\xA0\x80", "\x80\x80\x80\x80\x80\x80", "\x98\xA0\xC0\xFF",
        };
        if (OneIn(8)) {
            const auto byte = static_cast<char>(Below(256));
            return byte == '\r' || byte == '\n' ? "\r\n" : std::string(1, byte);
        }
        return pieces[Below(std::size(pieces))];
    }

    std::string Bytes(std::size_t atLeast)
    {
        std::string bytes;
        while (bytes.size() < atLeast)
            bytes += Piece();
        return bytes;
    }

    // Mostly a keystroke's worth, sometimes a paste, now and then more than
    // a chunk.
    std::size_t Length()
    {
        const std::size_t kind = Below(20);
        if (kind == 0)
            return 5 * kKiB + Below(15 * kKiB);
        if (kind < 5)
            return 1 + Below(400);
        return 1 + Below(4);
    }

private:
    std::mt19937 random_;
};

std::size_t OutOfPair(const std::string& text, std::size_t at, bool forward)
{
    if (at > 0 && at < text.size() && text[at - 1] == '\r')
        return forward ? at + 1 : at - 1;
    return at;
}

class TextStoreRandomEdits : public testing::TestWithParam<std::tuple<const char*, unsigned>> {};

TEST_P(TextStoreRandomEdits, MatchAPlainString)
{
    const CodePage* code = FindCodePage(std::get<0>(GetParam()));
    ASSERT_NE(code, nullptr);
    RandomBytes random(std::get<1>(GetParam()));
    TextStore store(*code);
    std::string text = random.Bytes(40 * kKiB);
    store.Adopt(std::string(text));

    for (int step = 0; step < 1500 && !HasFailure(); ++step) {
        SCOPED_TRACE("step " + std::to_string(step));
        const TextSnapshot before = store.Snapshot();
        const std::string textBefore = text;
        // Half the edits land right at a chunk edge, where the store has to
        // move edges that would split a character or a CR LF pair.
        std::size_t at = random.OneIn(2) ? store.ChunkEdgeAfter(random.Below(text.size() + 1)) : random.Below(text.size() + 1);
        at = std::min(text.size(), at - std::min(at, random.Below(5)) + random.Below(5));
        const bool grow = text.size() < 12 * kKiB || (text.size() < 60 * kKiB && random.OneIn(2));
        if (grow) {
            at = OutOfPair(text, at, false);
            const std::string bytes = random.Bytes(random.Length());
            store.Insert(at, bytes);
            text.insert(at, bytes);
        } else {
            at = OutOfPair(text, std::min(at, text.size() - 1), false);
            const std::size_t end = OutOfPair(text, std::min(text.size(), at + random.Length()), true);
            store.Erase(at, end - at);
            text.erase(at, end - at);
        }

        ASSERT_EQ(before.ToString(), textBefore) << "a snapshot changed with the text";
        const std::size_t units = Units(*code, text);
        ASSERT_NO_FATAL_FAILURE(ExpectWholeText(store, text, units));
        UnitsAt unitsAt;
        ASSERT_NO_FATAL_FAILURE(ExpectChunksSound(store, text, units, unitsAt));
        for (const std::size_t probe : {at, std::min(at + 1, text.size()), random.Below(text.size() + 1),
                                        random.Below(text.size() + 1), text.size()})
            ExpectQueriesAt(store, text, unitsAt, probe);
        for (int k = 0; k < 3; ++k)
            ExpectUtf16PositionAt(store, text, unitsAt, random.Below(units));
        const std::size_t from = random.Below(text.size());
        const std::size_t length = std::min(text.size() - from, random.Length());
        EXPECT_EQ(store.Read(from, length), text.substr(from, length));
        EXPECT_EQ(store.At(from), text[from]);
    }
}

INSTANTIATE_TEST_SUITE_P(CodePages, TextStoreRandomEdits,
                         testing::Combine(testing::Values("UTF-8", "windows-1251"), testing::Values(1u, 2u)));

}  // namespace

// ---------------------------------------------------------------------------
// Small texts with the hard bytes where chunks are cut
// ---------------------------------------------------------------------------

namespace {

std::string Repeat(const std::string& unit, std::size_t times)
{
    std::string bytes;
    for (std::size_t i = 0; i < times; ++i)
        bytes += unit;
    return bytes;
}

// A UTF-16 probe: the byte offset, the character start and the UTF-16
// position the store must give for it.
struct Probe {
    std::size_t offset, characterStart, utf16;
};

struct Fixture {
    const char* name;
    const char* codePage;
    std::string bytes;
    std::size_t lineBreaks, utf16;
    std::vector<Probe> probes;
};

TEST(TextStoreFixtures, AnswerAsTheirBytesSay)
{
    const std::string invalid = "\xC3("s + "\xE2\x82x" + "\xF0\x9F\x98y" + "\x80\x80\x80\x80\x80" + "\xED\xA0\x80"
                                + "\xC0\xAF" + "\xC3\xA9" + "\xE2\x80\xA8" + "\xF0\x9F\x98\x80";
    std::string everyHighByte;
    for (int byte = 0x80; byte <= 0xFF; ++byte)
        everyHighByte += static_cast<char>(byte);
    const Fixture fixtures[] = {
        {"empty", "UTF-8", "", 0, 0, {{0, 0, 0}}},
        {"one CR LF", "UTF-8", "\r\n", 1, 1, {{1, 0, 0}, {2, 2, 1}}},
        // Every other offset lies inside a pair: no chunk may end there.
        {"only CR LF", "UTF-8", Repeat("\r\n", 20000), 20000, 20000, {{24691, 24690, 12345}, {40000, 40000, 20000}}},
        {"only CR LF, single-byte", "windows-1251", Repeat("\r\n", 20000), 20000, 20000, {{24691, 24690, 12345}}},
        // Characters of one size after a short head: every edge falls on a
        // character's start, at one of the head's length plus a multiple.
        {"3-byte characters", "UTF-8", "x" + Repeat("\xE2\x82\xAC", 15000), 0, 15001, {{30002, 30001, 10001}, {30003, 30001, 10001}}},
        {"4-byte characters", "UTF-8", "ab" + Repeat("\xF0\x9F\x98\x80", 12000), 0, 24002, {{8, 6, 4}, {48001, 47998, 24000}}},
        {"NUL bytes", "UTF-8", "a\0b\r\n\0"s, 1, 5, {{2, 2, 2}, {5, 5, 4}, {6, 6, 5}}},
        {"high bytes, windows-1251", "windows-1251", Repeat(everyHighByte + "\r\n", 300), 300, 129 * 300, {{129, 128, 128}, {131, 131, 130}}},
        // Each broken byte is a character of its own; é, the line separator
        // (one character of three bytes) and the 4-byte emoji sit among them.
        {"invalid UTF-8", "UTF-8", invalid, 0, 23, {{1, 1, 1}, {4, 4, 4}, {13, 13, 13}, {20, 19, 19}, {22, 21, 20}, {26, 24, 21}, {28, 28, 23}}},
        // A run of continuation bytes is no character at all: it is still cut.
        {"stray continuation bytes", "UTF-8", Repeat("\x80", 40000), 0, 40000, {{20000, 20000, 20000}}},
    };
    for (const Fixture& fixture : fixtures) {
        SCOPED_TRACE(fixture.name);
        TextStore store(*FindCodePage(fixture.codePage));
        store.Adopt(std::string(fixture.bytes));
        const std::size_t units = Units(store.Code(), fixture.bytes);
        ExpectWholeText(store, fixture.bytes, units);
        EXPECT_EQ(store.LineBreakCount(), fixture.lineBreaks);
        EXPECT_EQ(store.Utf16Size(), fixture.utf16);
        UnitsAt unitsAt;
        ExpectChunksSound(store, fixture.bytes, units, unitsAt);
        if (fixture.bytes.size() > 16 * kKiB) {
            EXPECT_GT(ChunkEdges(store).size(), 2u) << "a large text left in one chunk";
        }
        for (const Probe& probe : fixture.probes) {
            SCOPED_TRACE("probe at " + std::to_string(probe.offset));
            EXPECT_EQ(store.CharacterStart(probe.offset), probe.characterStart);
            EXPECT_EQ(store.Utf16Offset(probe.offset), probe.utf16);
            EXPECT_EQ(store.OffsetOfUtf16(probe.utf16), probe.characterStart);
            ExpectQueriesAt(store, fixture.bytes, unitsAt, probe.offset);
        }
    }
}

// Edits at a chunk edge that would leave a character or a CR LF pair split
// by the edge; the store has to move the edge.
TEST(TextStoreFixtures, EditsAtAnEdgeMoveIt)
{
    const struct {
        const char* name;
        std::string bytes;
        int fromEdge;  // where the edit is, from the second chunk's start
        std::size_t erase;
        std::string insert;
    } cases[] = {
        {"lead byte erased: the chunk starts with its continuation bytes", Repeat("\xE2\x82\xAC", 15000), 0, 1, ""},
        {"a character's last byte erased in front of the edge", Repeat("\xE2\x82\xAC", 15000), -1, 1, ""},
        {"lead byte typed in front of stray continuation bytes", Repeat("\x80", 40000), 0, 0, "\xC3"},
        {"lead byte typed after an edge", Repeat("\xC3\xA9", 20000), 0, 0, "\xE2"},
        {"a pair erased, joining CR LF pairs' neighbours", Repeat("ab\r\n", 10000), -2, 2, ""},
        {"a chunk emptied", Repeat("\xD0\xB6 ", 20000), 0, 14 * kKiB, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TextStore store(Utf8CodePage());
        store.Adopt(std::string(c.bytes));
        std::string text = c.bytes;
        const std::size_t at = static_cast<std::size_t>(static_cast<long>(store.ChunkEdgeAfter(0)) + c.fromEdge);
        store.Erase(at, c.erase);
        text.erase(at, c.erase);
        store.Insert(at, c.insert);
        text.insert(at, c.insert);
        const std::size_t units = Units(store.Code(), text);
        ExpectWholeText(store, text, units);
        UnitsAt unitsAt;
        ExpectChunksSound(store, text, units, unitsAt);
        ExpectQueriesAt(store, text, unitsAt, at);
    }
}

// ---------------------------------------------------------------------------
// Preconditions
// ---------------------------------------------------------------------------

TEST(TextStorePreconditions, EditsThatWouldBreakTheTextThrowAndChangeNothing)
{
    const std::string text = "one\r\ntwo";
    const struct {
        const char* name;
        void (*edit)(TextStore&);
    } cases[] = {
        {"insert between CR and LF", [](TextStore& s) { s.Insert(4, "x"); }},
        {"insert a lone CR", [](TextStore& s) { s.Insert(0, "a\rb"); }},
        {"insert a lone LF", [](TextStore& s) { s.Insert(0, "a\nb"); }},
        {"insert LF CR", [](TextStore& s) { s.Insert(0, "\n\r"); }},
        {"insert a CR at the end of the bytes", [](TextStore& s) { s.Insert(8, "x\r"); }},
        {"insert past the end", [](TextStore& s) { s.Insert(9, "x"); }},
        {"erase from between CR and LF", [](TextStore& s) { s.Erase(4, 2); }},
        {"erase up to between CR and LF", [](TextStore& s) { s.Erase(1, 3); }},
        {"erase past the end", [](TextStore& s) { s.Erase(6, 3); }},
        {"erase with a length that wraps", [](TextStore& s) { s.Erase(1, std::string::npos); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TextStore store(Utf8CodePage());
        store.Adopt(std::string(text));
        EXPECT_THROW(c.edit(store), std::logic_error);
        EXPECT_EQ(store.Snapshot().ToString(), text);
    }
}

TEST(TextStorePreconditions, QueriesPastTheEndThrow)
{
    TextStore store(Utf8CodePage());
    store.Adopt("a\r\nb");
    EXPECT_THROW(store.ParagraphStartAt(2), std::out_of_range);
    EXPECT_THROW(store.ParagraphStart(5), std::out_of_range);
    EXPECT_THROW(store.Read(3, 2), std::out_of_range);
    EXPECT_THROW(store.At(4), std::out_of_range);
    EXPECT_THROW(store.Utf16Offset(5), std::out_of_range);
    EXPECT_EQ(store.OffsetOfUtf16(99), 4u);
}

}  // namespace

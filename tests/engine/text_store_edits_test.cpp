// TextStore with texts of every shape and with runs of edits: cutting any
// bytes into chunks, edits that follow each other with no query between
// them (a query repairs cached counts and would hide a stale one), and
// pieces that move between the store and its snapshots without a copy.

#include "engine/normalize_line_breaks.h"
#include "engine/text_store.h"
#include "engine/text_store_checks.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

std::string Repeat(std::string_view unit, std::size_t size)
{
    std::string bytes;
    while (bytes.size() < size)
        bytes.append(unit);
    return bytes;
}

void ExpectHolds(const TextStore& store, const std::string& text)
{
    const std::size_t units = Units(store.Code(), text);
    ASSERT_NO_FATAL_FAILURE(ExpectWholeText(store, text, units));
    UnitsAt unitsAt;
    ASSERT_NO_FATAL_FAILURE(ExpectChunksSound(store, text, units, unitsAt));
    for (const std::size_t at : {std::size_t{0}, text.size() / 3, text.size() / 2, text.size()})
        ExpectQueriesAt(store, text, unitsAt, at);
}

// True when `piece` lies inside `buffer`: shared, not copied.
bool Inside(std::string_view piece, const char* buffer, std::size_t size)
{
    return piece.data() >= buffer && piece.data() + piece.size() <= buffer + size;
}

}  // namespace

// Every shape is cut into sound chunks, the ones without a space to cut
// after and a run of lone CRs (made CR LF) among them.
TEST(TextStoreShapes, AnyBytesAreCutIntoSoundChunks)
{
    const struct {
        const char* name;
        std::string bytes;
    } shapes[] = {
        {"words", Repeat("lorem ipsum dolor ", 40 * kKiB)},
        {"rows without spaces", Repeat("0000001,1.01,field1,ABCDEF\r\n", 40 * kKiB)},
        {"only line breaks", Repeat("\r\n", 40 * kKiB)},
        {"base64 on one line", Repeat("QUJDREVGR0hJSktMTU5PUFFSU1RVVldYWVo0MTIz", 40 * kKiB)},
        {"Han text without spaces", Repeat("\xE4\xB8\xAD\xE6\x96\x87\xE6\x96\x87\xE6\x9C\xAC", 40 * kKiB)},
        {"one byte over and over", std::string(40 * kKiB + 3, 'a')},
        {"stray continuation bytes", std::string(40 * kKiB + 1, '\x80')},
        {"NUL bytes", std::string(3 * 16 * kKiB + 1, '\0')},
        {"lone CRs", std::string(13 * kKiB, '\r')},
        {"lone LFs and CRs", Repeat("x\n\ry\r", 40 * kKiB)},
    };
    for (const char* codePage : {"UTF-8", "windows-1251"}) {
        for (const auto& shape : shapes) {
            SCOPED_TRACE(std::string(codePage) + ": " + shape.name);
            TextStore store(*FindCodePage(codePage));
            store.Adopt(std::string(shape.bytes));
            ExpectHolds(store, NormalizeLineBreaks(std::string_view(shape.bytes)));
        }
    }
}

// Each run of edits is made with nothing in between; only then is the store
// held against the string. The texts have no space to cut after: one byte
// over and over, and Han text with line breaks and emoji.
TEST(TextStoreEditRuns, EachEditWorksRightAfterAnother)
{
    using Edit = std::function<void(TextStore&, std::string&)>;
    auto erase = [](std::function<std::size_t(const TextStore&)> where, std::function<std::size_t(const TextStore&)> to) {
        return Edit([=](TextStore& store, std::string& text) {
            const std::size_t at = where(store), end = to(store);
            store.Erase(at, end - at);
            text.erase(at, end - at);
        });
    };
    auto insert = [](std::function<std::size_t(const TextStore&)> where, std::string bytes) {
        return Edit([=](TextStore& store, std::string& text) {
            const std::size_t at = where(store);
            store.Insert(at, bytes);
            text.insert(at, bytes);
        });
    };
    auto start = [](const TextStore&) { return std::size_t{0}; };
    auto end = [](const TextStore& store) { return store.Size(); };
    auto firstEdge = [](const TextStore& store) { return store.ChunkEdgeAfter(0); };
    auto lastEdge = [](const TextStore& store) { return store.ChunkEdgeAtOrBefore(store.Size() - 1); };
    const struct {
        const char* name;
        std::vector<Edit> edits;
    } runs[] = {
        {"the first chunk erased, then typing at the start", {erase(start, firstEdge), insert(start, "x")}},
        {"the first chunk erased twice", {erase(start, firstEdge), erase(start, firstEdge)}},
        {"the first chunk erased, then a paste at its edge", {erase(start, firstEdge), insert(firstEdge, std::string(20 * kKiB, 'p'))}},
        {"a paste over the start, then typing at the start",
         {erase(start, firstEdge), insert(start, std::string(12 * kKiB, 'p')), insert(start, "x")}},
        {"the last chunk erased, then typing at the end", {erase(lastEdge, end), insert(end, "x")}},
        {"the middle erased, then typing at both ends", {erase(firstEdge, lastEdge), insert(end, "z"), insert(start, "x")}},
    };
    const std::string texts[] = {std::string(40000, 'a'),
                                 Repeat("\xE4\xB8\xAD\xE6\x96\x87\r\n\xF0\x9F\x98\x80", 40000)};
    for (const char* codePage : {"UTF-8", "windows-1251"}) {
        for (const auto& run : runs) {
            for (const std::string& original : texts) {
                SCOPED_TRACE(std::string(codePage) + ": " + run.name + ", " + original.substr(0, 3));
                TextStore store(*FindCodePage(codePage));
                std::string text = original;
                store.Adopt(std::string(text));
                for (const Edit& edit : run.edits)
                    edit(store, text);
                ExpectHolds(store, text);
            }
        }
    }
}

// A large range taken out and put back is the very same bytes: whole chunks
// go into the snapshot and back into the store without a copy, while a few
// bytes are copied so that they keep no large buffer alive.
TEST(TextStorePieces, MoveWithoutCopies)
{
    std::string bytes = Repeat("lorem ipsum\r\n", 200 * kKiB);
    const std::string text = bytes;
    const char* buffer = bytes.data();
    TextStore store(Utf8CodePage());
    store.Adopt(std::move(bytes));

    const TextSnapshot few = store.Slice(100, 10);
    EXPECT_EQ(few.ToString(), text.substr(100, 10));
    EXPECT_FALSE(Inside(few.Pieces()[0], buffer, text.size()));

    const TextSnapshot all = store.Slice(0, store.Size());
    std::size_t shared = 0;
    for (const std::string_view piece : all.Pieces())
        shared += Inside(piece, buffer, text.size()) ? piece.size() : 0;
    EXPECT_EQ(shared, text.size());

    store.Replace(0, store.Size(), TextSnapshot());
    EXPECT_EQ(store.Size(), 0u);
    store.Replace(0, 0, all);
    ExpectHolds(store, text);
    shared = 0;
    const TextSnapshot back = store.Snapshot();
    for (const std::string_view piece : back.Pieces())
        shared += Inside(piece, buffer, text.size()) ? piece.size() : 0;
    EXPECT_EQ(shared, text.size()) << "the text was copied on its way back";
}

// A snapshot's pieces go in anywhere, also into a chunk's middle, and may
// split a CR LF pair between two of them.
TEST(TextStorePieces, GoInAnywhere)
{
    const std::string text = Repeat("\xD0\xB6 \r\n", 30 * kKiB);
    TextStore store(Utf8CodePage());
    store.Adopt(std::string(text));
    TextSnapshot pieces = TextSnapshot::Of("ab\r");
    pieces.Append(TextSnapshot::Of("\ncd"));
    pieces.Append(store.Slice(5, 20 * kKiB));
    std::string expected = text;
    expected.insert(7, "ab\r\ncd" + text.substr(5, 20 * kKiB));
    store.Replace(7, 0, pieces);
    ExpectHolds(store, expected);
    EXPECT_THROW(store.Replace(0, 0, TextSnapshot::Of("a\r")), std::logic_error);
    ExpectHolds(store, expected);
}

// ChunkPlanner: a text planned as it grows, a block at a time, is cut and
// counted exactly as the whole text planned at once, whatever the blocks;
// and a store that adopts a text with its plan holds what it holds when it
// adopts the text alone.

#include "engine/chunk_plan.h"
#include "engine/normalize_line_breaks.h"
#include "engine/text_store.h"
#include "engine/text_store_checks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

using namespace std::string_literals;

namespace {

// Texts of the shapes that move chunk edges: words, no space at all, runs
// of continuation bytes, CR LF and lone breaks right where cuts are aimed,
// four-byte characters, NUL.
std::vector<std::pair<const char*, std::string>> Texts()
{
    std::mt19937 random(7);
    const auto pick = [&](std::initializer_list<std::string> pieces, std::size_t size) {
        std::string text;
        std::uniform_int_distribution<std::size_t> which(0, pieces.size() - 1);
        while (text.size() < size)
            text += *(pieces.begin() + which(random));
        return text;
    };
    std::string crLfAtTargets(40 * kKiB, 'x');
    for (std::size_t at = 12 * kKiB - 1; at + 1 < crLfAtTargets.size(); at += 12 * kKiB - 3)
        crLfAtTargets.replace(at, 2, "\r\n");
    return {
        {"words", pick({"lorem ", "ipsum ", "dolor\r\n", "\xD1\x82\xD0\xB5\xD0\xBA\xD1\x81\xD1\x82 "}, 300 * kKiB)},
        {"no spaces", pick({"0000001,1.01,field1,ABCDEF\r\n", "\xE4\xB8\xAD\xE6\x96\x87"}, 200 * kKiB)},
        {"four-byte characters", pick({"\xF0\x9F\x98\x80", "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9"}, 100 * kKiB)},
        {"continuation runs", pick({"\x80\x80\x80\x80\x80", "\xC3", "\xE2\x82", "a"}, 100 * kKiB)},
        {"lone breaks", pick({"line\r", "line\n", "\r\n", "\n\r"}, 100 * kKiB)},
        {"CR LF at the cut targets", crLfAtTargets},
        {"NUL and high bytes", pick({"\0"s, "\xFF", "\xA0", "word "}, 50 * kKiB)},
        {"a few bytes", "ab\r\n"},
        {"nothing", ""},
    };
}

void ExpectSamePlan(const ChunkPlan& actual, const ChunkPlan& expected)
{
    ASSERT_EQ(actual.chunks.size(), expected.chunks.size());
    for (std::size_t i = 0; i < actual.chunks.size(); ++i) {
        ASSERT_EQ(actual.chunks[i].end, expected.chunks[i].end) << "chunk " << i;
        ASSERT_EQ(actual.chunks[i].lineBreaks, expected.chunks[i].lineBreaks) << "chunk " << i;
    }
    EXPECT_EQ(actual.size, expected.size);
    EXPECT_EQ(actual.utf8, expected.utf8);
    EXPECT_EQ(actual.OnlyPairs(), expected.OnlyPairs());
    EXPECT_EQ(actual.loneBreaks, expected.loneBreaks);
}

}  // namespace

TEST(ChunkPlanner, AnyBlocksPlanAsTheWholeTextAtOnce)
{
    std::mt19937 random(11);
    for (const auto& [name, text] : Texts()) {
        for (const bool utf8 : {true, false}) {
            const ChunkPlan whole = ChunkPlanner(utf8).Finish(text);
            // What the plan says of the text, worked out from the text.
            EXPECT_EQ(whole.size, text.size()) << name;
            std::size_t lineFeeds = 0;
            for (const ChunkPlan::Chunk& chunk : whole.chunks)
                lineFeeds += chunk.lineBreaks;
            EXPECT_EQ(lineFeeds, static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'))) << name;
            EXPECT_EQ(whole.OnlyPairs(), NormalizeLineBreaks(text) == text) << name;
            EXPECT_EQ(text.size() + whole.loneBreaks, NormalizeLineBreaks(text).size()) << name;

            for (const std::size_t block : {std::size_t{1}, std::size_t{7}, 4 * kKiB, 16 * kKiB + 1, 256 * kKiB,
                                            std::size_t{0}}) {
                SCOPED_TRACE(testing::Message() << name << (utf8 ? ", UTF-8" : ", single-byte") << ", blocks of "
                                                << (block == 0 ? "random sizes" : std::to_string(block)));
                ChunkPlanner planner(utf8);
                std::size_t read = 0;
                while (read < text.size()) {
                    const std::size_t step =
                        block != 0 ? block : std::uniform_int_distribution<std::size_t>(1, 40 * kKiB)(random);
                    read = std::min(text.size(), read + step);
                    planner.Grow(std::string_view(text).substr(0, read));
                }
                ExpectSamePlan(planner.Finish(text), whole);
            }
        }
    }
}

// A plan that fits the bytes gives the very chunks Adopt cuts itself; one
// that does not (another size, another code page's rules, lone breaks) is
// left aside, and the text comes out as Adopt alone makes it.
TEST(ChunkPlanner, AStoreAdoptsWithAPlanAsWithout)
{
    const CodePage& single = *FindCodePage("windows-1251");
    for (const auto& [name, text] : Texts()) {
        for (const CodePage* code : {&Utf8CodePage(), &single}) {
            const bool utf8 = code == &Utf8CodePage();
            SCOPED_TRACE(testing::Message() << name << ", " << code->Name());
            TextStore alone(*code);
            alone.Adopt(std::string(text));
            const struct {
                const char* what;
                ChunkPlan plan;
            } plans[] = {
                {"its own plan", ChunkPlanner(utf8).Finish(text)},
                {"a plan by the other rules", ChunkPlanner(!utf8).Finish(text)},
                {"a plan of fewer bytes", ChunkPlanner(utf8).Finish(std::string_view(text).substr(0, text.size() / 2))},
            };
            for (const auto& [what, plan] : plans) {
                SCOPED_TRACE(what);
                TextStore planned(*code);
                planned.Adopt(std::string(text), ChunkPlan(plan));
                ASSERT_EQ(planned.Snapshot().ToString(), alone.Snapshot().ToString());
                EXPECT_EQ(ChunkEdges(planned), ChunkEdges(alone));
                EXPECT_EQ(planned.LineBreakCount(), alone.LineBreakCount());
                EXPECT_EQ(planned.Utf16Size(), alone.Utf16Size());
                EXPECT_EQ(planned.ParagraphStartAt(planned.LineBreakCount()),
                          alone.ParagraphStartAt(alone.LineBreakCount()));
            }
        }
    }
}

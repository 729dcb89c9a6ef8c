#pragma once
// Checks of a TextStore against the plain string it should hold: the
// expected answers come from the text itself, paragraph queries by searching
// the string, UTF-16 counts and character edges from the code page's own
// decoder (an offset is a character edge when decoding the bytes on either
// side apart gives as many units as decoding them together).

#include "engine/text_store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>


inline constexpr std::size_t kKiB = 1024;

inline std::size_t Units(const CodePage& code, std::string_view bytes)
{
    return code.DecodedLength(bytes, LineBreaks::Paragraphs);
}

inline bool IsContinuation(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

// True when the decoder reads text[0, at) and text[at, end) as it reads the
// whole: `at` is not inside a character or a CR LF pair. Decoding is local
// (a character is at most four bytes), so a window around `at` tells.
inline bool IsCharacterEdge(const CodePage& code, std::string_view text, std::size_t at)
{
    const std::size_t begin = at >= 8 ? at - 8 : 0;
    const std::string_view window = text.substr(begin, at - begin + 8);
    const std::size_t split = at - begin;
    return Units(code, window.substr(0, split)) + Units(code, window.substr(split)) == Units(code, window);
}

inline std::size_t ExpectedCharacterStart(const CodePage& code, std::string_view text, std::size_t at)
{
    while (!IsCharacterEdge(code, text, at))
        --at;
    return at;
}

inline std::vector<std::size_t> ChunkEdges(const TextStore& store)
{
    std::vector<std::size_t> edges{0};
    while (edges.back() < store.Size())
        edges.push_back(store.ChunkEdgeAfter(edges.back()));
    return edges;
}

// UTF-16 counts in front of character edges, so that the count in front of
// any offset needs decoding from the nearest one only.
using UnitsAt = std::vector<std::pair<std::size_t, std::size_t>>;

// The count in front of `at`, a character edge.
inline std::size_t UnitsBefore(const CodePage& code, const std::string& text, const UnitsAt& unitsAt, std::size_t at)
{
    const auto after = std::upper_bound(unitsAt.begin(), unitsAt.end(), std::pair{at, ~std::size_t{0}});
    const auto [edge, units] = *(after - 1);
    return units + Units(code, std::string_view(text).substr(edge, at - edge));
}

// The chunk edges: each a character edge, each chunk decoding on its own to
// its share of the whole, and chunks within the sizes the store promises.
// Notes the UTF-16 count in front of each edge in `unitsAt`.
inline void ExpectChunksSound(const TextStore& store, const std::string& text, std::size_t textUnits, UnitsAt& unitsAt)
{
    const std::vector<std::size_t> edges = ChunkEdges(store);
    std::size_t units = 0;
    unitsAt = {{0, 0}};
    for (std::size_t i = 0; i + 1 < edges.size(); ++i) {
        const std::size_t at = edges[i];
        ASSERT_LT(at, edges[i + 1]);
        ASSERT_TRUE(at == 0 || text[at - 1] != '\r') << "edge inside CR LF at " << at;
        if (at > 0 && &store.Code() == &Utf8CodePage() && IsContinuation(text[at])) {
            const bool straysBefore = at >= 3 && IsContinuation(text[at - 1]) && IsContinuation(text[at - 2])
                                      && IsContinuation(text[at - 3]);
            ASSERT_TRUE(straysBefore) << "edge in front of a continuation byte at " << at;
        }
        ASSERT_TRUE(IsCharacterEdge(store.Code(), text, at)) << "edge inside a character at " << at;
        const std::size_t length = edges[i + 1] - at;
        ASSERT_LE(length, 16 * kKiB);
        if (edges.size() > 2) {
            ASSERT_GE(length, 4 * kKiB) << "chunk at " << at;
        }
        units += Units(store.Code(), std::string_view(text).substr(at, length));
        unitsAt.emplace_back(edges[i + 1], units);
        ASSERT_EQ(store.ChunkEdgeAtOrBefore(edges[i + 1] - 1), at);
    }
    EXPECT_EQ(units, textUnits);
}

// Every query at `at` against the answer worked out from `text`.
inline void ExpectQueriesAt(const TextStore& store, const std::string& text, const UnitsAt& unitsAt, std::size_t at)
{
    SCOPED_TRACE("offset " + std::to_string(at));
    const std::size_t lineFeed = at == 0 ? std::string::npos : text.rfind('\n', at - 1);
    EXPECT_EQ(store.ParagraphStart(at), lineFeed == std::string::npos ? 0 : lineFeed + 1);
    const bool insidePair = at > 0 && text[at - 1] == '\r';
    const std::size_t carriageReturn = insidePair ? at - 1 : text.find('\r', at);
    EXPECT_EQ(store.ParagraphEnd(at), carriageReturn == std::string::npos ? text.size() : carriageReturn);
    const auto index = static_cast<std::size_t>(std::count(text.begin(), text.begin() + at, '\n'));
    EXPECT_EQ(store.ParagraphIndex(at), index);
    EXPECT_EQ(store.ParagraphStartAt(index), store.ParagraphStart(at));

    const std::size_t start = ExpectedCharacterStart(store.Code(), text, at);
    EXPECT_EQ(store.CharacterStart(at), start);
    const std::size_t utf16 = UnitsBefore(store.Code(), text, unitsAt, start);
    EXPECT_EQ(store.Utf16Offset(at), utf16);
    EXPECT_EQ(store.OffsetOfUtf16(utf16), start);
}

// A UTF-16 position maps to the start of the character holding it: its own
// start, or one unit earlier for the second half of a surrogate pair.
inline void ExpectUtf16PositionAt(const TextStore& store, const std::string& text, const UnitsAt& unitsAt, std::size_t utf16)
{
    SCOPED_TRACE("UTF-16 position " + std::to_string(utf16));
    const std::size_t offset = store.OffsetOfUtf16(utf16);
    ASSERT_LT(offset, text.size());
    ASSERT_TRUE(IsCharacterEdge(store.Code(), text, offset));
    const std::size_t before = UnitsBefore(store.Code(), text, unitsAt, offset);
    if (before == utf16)
        return;
    std::size_t end = offset + 1;
    while (!IsCharacterEdge(store.Code(), text, end))
        ++end;
    EXPECT_EQ(before + 1, utf16);
    EXPECT_EQ(Units(store.Code(), std::string_view(text).substr(offset, end - offset)), 2u);
}

inline void ExpectWholeText(const TextStore& store, const std::string& text, std::size_t textUnits)
{
    ASSERT_EQ(store.Size(), text.size());
    ASSERT_EQ(store.Snapshot().ToString(), text);
    EXPECT_EQ(store.Snapshot().Size(), text.size());
    EXPECT_EQ(store.LineBreakCount(), static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')));
    EXPECT_EQ(store.Utf16Size(), textUnits);
    EXPECT_EQ(store.OffsetOfUtf16(store.Utf16Size() + 5), text.size());
}

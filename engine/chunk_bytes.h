#pragma once
// The byte-level rules behind TextStore's chunks: counting line feeds,
// checking the CR LF rule, choosing where a chunk may end, and stepping over
// one UTF-8 character. Plain functions over contiguous bytes, so the store's
// bookkeeping stays apart from the byte scanning it relies on.

#include "vcl/code_page.h"

#include <cstddef>
#include <string_view>

namespace chunk_bytes {

// Sizes of a chunk, in bytes. Cutting aims at kTarget so that a chunk has
// room to grow before it passes kMax and is cut again; below kMin it is
// merged with a neighbour, so the chunk table stays short.
inline constexpr std::size_t kMin = 4 * 1024;
inline constexpr std::size_t kTarget = 12 * 1024;
inline constexpr std::size_t kMax = 16 * 1024;
// How far in front of the target a cut looks for a space to follow.
inline constexpr std::size_t kSpaceWindow = 1024;

constexpr bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// Number of LF bytes in `bytes`.
std::size_t CountLineFeeds(std::string_view bytes);

// The line break bytes of a run of text, counted in one pass.
struct LineBreakCounts {
    std::size_t carriageReturns = 0;
    std::size_t lineFeeds = 0;
    std::size_t pairs = 0;  // CR directly followed by LF
    // Every CR followed by LF and every LF behind a CR.
    bool OnlyPairs() const { return carriageReturns == pairs && lineFeeds == pairs; }
};
LineBreakCounts CountLineBreaks(std::string_view bytes);

// True when every CR in `bytes` is followed by LF and every LF follows a CR.
bool HasOnlyPairedLineBreaks(std::string_view bytes);

// True when a chunk may start with `next` after the bytes `before` (the end
// of the text in front, any length; only its last three bytes matter): not
// between CR and LF and, in UTF-8, not inside a character. So among any
// five positions in a row, one is an edge. A continuation
// byte may start a chunk only when the three bytes in front of it are
// continuation bytes too: then it belongs to no character but is an escaped
// byte of its own, and without that a long run of such bytes (never valid
// text) would have no edge at all.
bool MayStartChunk(std::string_view before, unsigned char next, bool utf8);

// Where to end the chunk that starts at bytes[from], given that more than
// kMax bytes follow `from`: just after a space within kSpaceWindow in front of
// from + kTarget if there is one, else the nearest edge at or before it.
// Looks at no byte outside that window, whatever the bytes, so cutting a
// text costs the same for every shape of it.
std::size_t PickCut(std::string_view bytes, std::size_t from, bool utf8);

// One character of UTF-8 text as the code page decodes it.
struct Utf8Step {
    std::size_t bytes;  // 1..4; CR LF is one step of two bytes
    std::size_t units;  // UTF-16 units it decodes to
};

// The character that starts at bytes[at] (at < bytes.size()). A well-formed
// sequence that the code page shows as escapes (structure characters) and
// every byte of a malformed one are steps of one byte each.
Utf8Step StepUtf8(const CodePage& utf8, std::string_view bytes, std::size_t at);

// The byte in UTF-8 `bytes` (whole characters) where UTF-16 position `unit`
// (less than their length in units) starts, or the start of the surrogate
// pair whose second half it is.
std::size_t Utf8ByteOfUnit(const CodePage& utf8, std::string_view bytes, std::size_t unit);

// How many bytes in front of `at` the UTF-8 character holding bytes[at]
// starts (0 when it starts at `at`), given the bytes in front of `at` in
// `before` (the last three matter) and the bytes from `at` on in `from` (at
// least four where the text has them). CR LF is not its business.
std::size_t Utf8CharacterBack(const CodePage& utf8, std::string_view before, std::string_view from);

}  // namespace chunk_bytes

#pragma once
// Shared by the code page implementations: the generated single-byte tables
// and the conversion loops. Not for other users.
//
// A loop takes its input 16 units at a time through the code page's block
// step, which converts what it can of the block with vector instructions,
// and one item at a time where the step cannot: a character, an escape or a
// line break. Counting and writing run these loops (kWrite false / true) on
// the same steps; where a code page counts by a faster path of its own, the
// tests hold every count to what the conversion writes.
//
// A block step stores whole vectors and then accounts only for the units it
// really converted; later output overwrites the rest. So blocks stop while
// the output still to come is surely long enough to take such a store
// (kDecodeSlack, kEncodeSlack), and the last stretch goes item by item.

#include "vcl/code_page.h"
#include "vcl/code_page_simd.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace codepage_detail {

// Marks an unassigned byte in a table; U+FFFF is a noncharacter, so no codec
// maps a byte to it.
constexpr char16_t kUnassigned = 0xFFFF;
// The unit a line break (CR LF, a lone CR, a lone LF) decodes to in
// Paragraphs mode.
constexpr char16_t kBreak = u'\n';

struct SingleByteTable {
    std::string_view name;       // as Name() shows it
    std::string_view spellings;  // normalized names, separated by spaces
    char16_t upper[128];         // bytes 0x80..0xFF; kUnassigned where none
};
extern const SingleByteTable kSingleByteTables[];
extern const std::size_t kSingleByteTableCount;

// The code page objects, made once.
const CodePage& Utf8Instance();
const CodePage& SingleByteInstance(std::size_t table);

// The escape that keeps byte 0x80..0xFF through the text.
constexpr char16_t Escape(unsigned char byte) { return static_cast<char16_t>(0xDC00 + byte); }
// True for U+DC80..U+DCFF, the escapes Escape() makes.
constexpr bool IsEscape(char16_t unit) { return unit >= 0xDC80 && unit <= 0xDCFF; }
constexpr bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
constexpr bool IsLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }
// True for the noncharacters U+FDD0..U+FDEF, which Qt's text classes use
// as frame marks; read from the bytes they are escaped in Paragraphs mode,
// so no Qt class can take them for structure.
constexpr bool IsStructural(char32_t c) { return c >= 0xFDD0 && c <= 0xFDEF; }

// Input left when blocks stop: even after a byte a block carried over, 63
// bytes decode to at least 21 units (no 3 bytes give less than one), more
// than the 16 a decoding block stores; and a block may read a 17th byte.
constexpr std::size_t kDecodeSlack = 64;
// Units left when blocks stop: 64 units encode to at least 32 bytes (no 2
// units give less than one), the most an encoding block stores.
constexpr std::size_t kEncodeSlack = 64;

// Where a loop puts its output: written when kWrite, only counted otherwise.
template <bool kWriteUnits, class Unit>
struct Output {
    static constexpr bool kWrite = kWriteUnits;
    Unit* begin;
    std::size_t at = 0;
    // Appends one unit.
    void Put(Unit unit)
    {
        if constexpr (kWrite)
            begin[at] = unit;
        ++at;
    }
    // The write position; only while writing.
    Unit* Here() const { return begin + at; }
};

// What a whole decoded block leaves to the next: a byte at the start of the
// next block that belongs to a character the block already converted.
struct Carry {
    unsigned tail = 0;  // 1: a 2-byte form straddles the blocks; its second byte is next
    unsigned cr = 0;    // 1: the block ended with a CR (Paragraphs); an LF next belongs to it
};

// Takes the leading 16 bytes when they are all ASCII (and, in Paragraphs
// mode, no CR or LF); returns 16 or 0. The block step where SSE2 is missing.
template <bool kParagraphs, class Out>
std::size_t PlainDecodeBlock(const unsigned char* in, Out& out, Carry&)
{
    constexpr std::uint64_t kOnes = 0x0101010101010101u;
    constexpr std::uint64_t kHighs = 0x8080808080808080u;
    for (std::size_t half = 0; half < 16; half += 8) {
        std::uint64_t word;
        std::memcpy(&word, in + half, sizeof word);
        std::uint64_t care = word;
        if constexpr (kParagraphs) {
            // (x - 1) & ~x sets the high bit of a zero byte: exact for "any".
            const std::uint64_t cr = word ^ (kOnes * '\r');
            const std::uint64_t lf = word ^ (kOnes * '\n');
            care |= ((cr - kOnes) & ~cr) | ((lf - kOnes) & ~lf);
        }
        if ((care & kHighs) != 0)
            return 0;
    }
    if constexpr (Out::kWrite)
        for (std::size_t k = 0; k < 16; ++k)
            out.Here()[k] = in[k];
    out.at += 16;
    return 16;
}

// Takes the leading 16 units when they are all ASCII (and, in Paragraphs
// mode, no CR or LF); returns 16 or 0. The block step where SSE2 is missing.
template <bool kParagraphs, class Out>
std::size_t PlainEncodeBlock(const char16_t* in, Out& out)
{
    for (std::size_t k = 0; k < 16; ++k)
        if (in[k] >= 0x80 || (kParagraphs && (in[k] == '\r' || in[k] == '\n')))
            return 0;
    if constexpr (Out::kWrite)
        for (std::size_t k = 0; k < 16; ++k)
            out.Here()[k] = static_cast<char>(in[k]);
    out.at += 16;
    return 16;
}

// Decodes the item at in[0] of in[0, n); returns the bytes it took.
template <bool kParagraphs, class Out, class Codec>
std::size_t DecodeItem(const unsigned char* in, std::size_t n, Out& out, const Codec& codec)
{
    const unsigned char byte = in[0];
    if (byte >= 0x80)
        return codec.template DecodeHigh<kParagraphs>(in, n, out);
    if (kParagraphs && (byte == '\r' || byte == '\n')) {
        out.Put(kBreak);
        return byte == '\r' && n >= 2 && in[1] == '\n' ? 2 : 1;
    }
    out.Put(byte);
    return 1;
}

// Encodes the item at in[0] of in[0, n); returns the units it took.
template <bool kParagraphs, class Out, class Codec>
std::size_t EncodeItem(const char16_t* in, std::size_t n, Out& out, const Codec& codec)
{
    const char16_t c = in[0];
    if (kParagraphs && (c == '\r' || c == '\n')) {
        out.Put('\r');
        out.Put('\n');
        return c == '\r' && n >= 2 && in[1] == '\n' ? 2 : 1;
    }
    if (c < 0x80) {
        out.Put(static_cast<char>(c));
        return 1;
    }
    return codec.EncodeHigh(in, n, out);
}

// Decodes or counts in[0, n); returns the number of units.
template <bool kWrite, bool kParagraphs, class Codec>
std::size_t DecodeLoop(const unsigned char* in, std::size_t n, char16_t* out, const Codec& codec)
{
    Output<kWrite, char16_t> o{out};
    Carry carry;
    std::size_t i = 0;
    while (n - i >= kDecodeSlack) {
        const std::size_t took = codec.template DecodeBlock<kParagraphs>(in + i, o, carry);
        i += took != 0 ? took : DecodeItem<kParagraphs>(in + i, n - i, o, codec);
    }
    // Skip what the last whole block already converted.
    i += carry.tail;
    if (carry.cr != 0 && i < n && in[i] == '\n')
        ++i;
    while (i < n)
        i += DecodeItem<kParagraphs>(in + i, n - i, o, codec);
    return o.at;
}

// Encodes or counts in[0, n); returns the number of bytes.
template <bool kWrite, bool kParagraphs, class Codec>
std::size_t EncodeLoop(const char16_t* in, std::size_t n, char* out, const Codec& codec)
{
    Output<kWrite, char> o{out};
    std::size_t i = 0;
    while (n - i >= kEncodeSlack) {
        const std::size_t took = codec.template EncodeBlock<kParagraphs>(in + i, o);
        i += took != 0 ? took : EncodeItem<kParagraphs>(in + i, n - i, o, codec);
    }
    while (i < n)
        i += EncodeItem<kParagraphs>(in + i, n - i, o, codec);
    return o.at;
}

// Decodes or counts `bytes` with the loop instantiation for `breaks`.
template <bool kWrite, class Codec>
std::size_t RunDecode(std::string_view bytes, char16_t* out, LineBreaks breaks, const Codec& codec)
{
    const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
    if (breaks == LineBreaks::Paragraphs)
        return DecodeLoop<kWrite, true>(in, bytes.size(), out, codec);
    return DecodeLoop<kWrite, false>(in, bytes.size(), out, codec);
}

// Encodes or counts `text` with the loop instantiation for `breaks`.
template <bool kWrite, class Codec>
std::size_t RunEncode(std::u16string_view text, char* out, LineBreaks breaks, const Codec& codec)
{
    if (breaks == LineBreaks::Paragraphs)
        return EncodeLoop<kWrite, true>(text.data(), text.size(), out, codec);
    return EncodeLoop<kWrite, false>(text.data(), text.size(), out, codec);
}

}  // namespace codepage_detail

#include "engine/outside_text.h"

#include "engine/chunk_bytes.h"

#include <bit>
#include <cstring>
#include <memory>
#include <string>
#include <emmintrin.h>

namespace {

// ---- text from outside ----

// Units encoded into one piece. Counting a slice's bytes and writing them
// read the same units, which stay in the processor's cache in between; and
// a large text still makes few pieces (the store cuts each into chunks).
constexpr std::size_t kSliceUnits = 64 * 1024;

constexpr bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }

// The end of the slice of `text` that starts at `from`: kSliceUnits on, and
// further while that would part a CR from its LF (encoding a CR alone and
// then an LF alone would make two breaks of one) or end the slice on the
// first half of a surrogate pair (one character).
std::size_t SliceEnd(std::u16string_view text, std::size_t from)
{
    if (text.size() - from <= kSliceUnits)
        return text.size();
    std::size_t end = from + kSliceUnits;
    while (end < text.size() && ((text[end - 1] == u'\r' && text[end] == u'\n') || IsHighSurrogate(text[end - 1])))
        ++end;
    return end;
}

// ---- UTF-8 from outside ----

// Bytes of UTF-8 made into one piece.
constexpr std::size_t kSliceBytes = 256 * 1024;
constexpr char kReplacement[] = "\xEF\xBF\xBD";

// Length of the well-formed sequence at in[0] (0x80 and up) of in[0, n);
// 0 when there is none (overlong forms, surrogates and code points above
// U+10FFFF are not well formed). Qt's decoder judges alike, and makes each
// byte of what is not well formed a U+FFFD of its own.
std::size_t WellFormedLength(const unsigned char* in, std::size_t n)
{
    const unsigned char lead = in[0];
    if (lead < 0xC2 || lead > 0xF4)
        return 0;
    const std::size_t length = lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    if (n < length)
        return 0;
    // The second byte's range is where overlong forms, surrogates and
    // code points past U+10FFFF are cut off.
    const unsigned char low = lead == 0xE0 ? 0xA0 : lead == 0xF0 ? 0x90 : 0x80;
    const unsigned char high = lead == 0xED ? 0x9F : lead == 0xF4 ? 0x8F : 0xBF;
    if (in[1] < low || in[1] > high)
        return 0;
    for (std::size_t k = 2; k < length; ++k)
        if (!chunk_bytes::IsContinuation(in[k]))
            return 0;
    return length;
}

// The end of the slice of `utf8` that starts at `from`: kSliceBytes on, then
// past the continuation bytes of a character it would split (three at
// most) and past the LF of a CR LF.
std::size_t Utf8SliceEnd(std::string_view utf8, std::size_t from)
{
    if (utf8.size() - from <= kSliceBytes)
        return utf8.size();
    std::size_t end = from + kSliceBytes;
    for (int k = 0; k < 3 && end < utf8.size() && chunk_bytes::IsContinuation(static_cast<unsigned char>(utf8[end])); ++k)
        ++end;
    if (utf8[end - 1] == '\r' && end < utf8.size() && utf8[end] == '\n')
        ++end;
    return end;
}

// The bits of the 16 bytes at `in` that need more than a copy: CR, LF and
// bytes of 0x80 and up.
unsigned Utf8Stops(const char* in)
{
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
    return static_cast<unsigned>(_mm_movemask_epi8(v) | _mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8('\r'))) |
                                 _mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8('\n'))));
}

// Writes (kWrite) or counts the store's bytes of one slice (no NUL in it);
// returns their number.
template <bool kWrite>
std::size_t StoreSlice(std::string_view slice, char* out)
{
    const auto* in = reinterpret_cast<const unsigned char*>(slice.data());
    const std::size_t n = slice.size();
    std::size_t at = 0;
    const auto put = [&](const void* bytes, std::size_t count) {
        if constexpr (kWrite)
            std::memcpy(out + at, bytes, count);
        at += count;
    };
    for (std::size_t i = 0; i < n;) {
        if (n - i >= 16) {
            const unsigned stops = Utf8Stops(slice.data() + i);
            const std::size_t plain = stops == 0 ? 16 : static_cast<std::size_t>(std::countr_zero(stops));
            put(in + i, plain);
            i += plain;
            if (plain == 16)
                continue;
        }
        const unsigned char byte = in[i];
        if (byte == '\r' || byte == '\n') {
            put("\r\n", 2);
            i += byte == '\r' && i + 1 < n && in[i + 1] == '\n' ? 2 : 1;
        } else if (byte < 0x80) {
            put(in + i, 1);
            ++i;
        } else if (const std::size_t length = WellFormedLength(in + i, n - i); length != 0) {
            put(in + i, length);
            i += length;
        } else {
            put(kReplacement, 3);
            ++i;
        }
    }
    return at;
}

// ---- text for other programs ----

// Appends the character or escape at in[i] (a byte of 0x80 and up) of
// `bytes`; returns the bytes it took.
std::size_t PutHighCharacter(std::string_view bytes, std::size_t i, char*& out)
{
    const auto lead = static_cast<unsigned char>(bytes[i]);
    // Latin, Greek and Cyrillic letters: a 2-byte form is always one
    // character the text area shows as itself.
    if (lead >= 0xC2 && lead <= 0xDF && i + 1 < bytes.size() && chunk_bytes::IsContinuation(static_cast<unsigned char>(bytes[i + 1]))) {
        *out++ = bytes[i];
        *out++ = bytes[i + 1];
        return 2;
    }
    const chunk_bytes::Utf8Step step = chunk_bytes::StepUtf8(Utf8CodePage(), bytes, i);
    if (step.bytes == 1) {
        // An escape: what Qt's encoder writes for the lone surrogate it is.
        *out++ = '?';
        return 1;
    }
    std::memcpy(out, bytes.data() + i, step.bytes);
    out += step.bytes;
    return step.bytes;
}

// The bits of the 16 bytes at `in` that need more than a copy: a CR (left
// out) or a byte of 0x80 and up (the start of a character to check).
unsigned Stops(const char* in)
{
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
    return static_cast<unsigned>(_mm_movemask_epi8(v) | _mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8('\r'))));
}

// Writes one piece; see Utf8ForOtherPrograms.
char* PutPiece(std::string_view bytes, char* out)
{
    const char* const in = bytes.data();
    const std::size_t n = bytes.size();
    std::size_t i = 0;
    while (i < n) {
        if (n - i >= 16) {
            // All 16 are stored; only those in front of the first stop count.
            // The output never runs ahead of the input, so the store stays
            // within the room the whole text has.
            const unsigned stops = Stops(in + i);
            std::memcpy(out, in + i, 16);
            const std::size_t plain = stops == 0 ? 16 : static_cast<std::size_t>(std::countr_zero(stops));
            out += plain;
            i += plain;
            if (plain == 16)
                continue;
        }
        const auto byte = static_cast<unsigned char>(in[i]);
        if (byte == '\r')
            ++i;  // its LF follows
        else if (byte < 0x80)
            *out++ = in[i++];
        else
            i += PutHighCharacter(bytes, i, out);
    }
    return out;
}

}  // namespace

TextSnapshot StoreBytesOfText(const CodePage& codePage, std::u16string_view text)
{
    TextSnapshot pieces;
    for (std::size_t from = 0; from < text.size();) {
        const std::size_t end = SliceEnd(text, from);
        std::u16string_view slice = text.substr(from, end - from);
        const std::size_t nul = slice.find(u'\0');
        slice = slice.substr(0, nul);
        auto bytes = std::make_shared<std::string>(codePage.EncodedLength(slice, LineBreaks::Paragraphs), '\0');
        codePage.Encode(slice, bytes->data(), LineBreaks::Paragraphs);
        const std::string_view piece(*bytes);
        pieces.Push(std::move(bytes), piece);
        if (nul != std::u16string_view::npos)
            break;
        from = end;
    }
    return pieces;
}

TextSnapshot StoreBytesOfUtf8(std::string_view utf8)
{
    utf8 = utf8.substr(0, utf8.find('\0'));
    TextSnapshot pieces;
    for (std::size_t from = 0; from < utf8.size();) {
        const std::size_t end = Utf8SliceEnd(utf8, from);
        const std::string_view slice = utf8.substr(from, end - from);
        auto bytes = std::make_shared<std::string>(StoreSlice<false>(slice, nullptr), '\0');
        StoreSlice<true>(slice, bytes->data());
        const std::string_view piece(*bytes);
        pieces.Push(std::move(bytes), piece);
        from = end;
    }
    return pieces;
}

std::size_t Utf8ForOtherProgramsCapacity(std::span<const std::string_view> pieces)
{
    std::size_t size = 0;
    for (const std::string_view piece : pieces)
        size += piece.size();
    return size;
}

std::size_t Utf8ForOtherPrograms(std::span<const std::string_view> pieces, char* out)
{
    char* const begin = out;
    for (const std::string_view piece : pieces)
        out = PutPiece(piece, out);
    return static_cast<std::size_t>(out - begin);
}

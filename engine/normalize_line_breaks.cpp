#include "engine/normalize_line_breaks.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <utility>
#include <emmintrin.h>

namespace {

// The next line-break byte at or after `p` when lead bytes of a double-byte
// code page hide the byte behind them; `end` when there is none.
const char* NextBreakAfterLeadBytes(const char* p, const char* end, bool (*isLeadByte)(unsigned char))
{
    while (p < end) {
        const auto byte = static_cast<unsigned char>(*p);
        if (byte == '\r' || byte == '\n')
            return p;
        p += (isLeadByte(byte) && p + 1 < end) ? 2 : 1;
    }
    return end;
}

// Calls `onBreak(position, length)` for each line break of a double-byte
// code page's text, in order, and returns the number of lone CRs and LFs. A
// break is CR LF (length 2) or a lone CR or LF (length 1).
template <class OnBreak>
std::size_t ForEachLineBreak(std::string_view bytes, bool (*isLeadByte)(unsigned char), OnBreak onBreak)
{
    std::size_t lone = 0;
    const char* const begin = bytes.data();
    const char* const end = begin + bytes.size();
    for (const char* p = begin; p < end;) {
        p = NextBreakAfterLeadBytes(p, end, isLeadByte);
        if (p == end)
            break;
        const bool pair = *p == '\r' && p + 1 < end && p[1] == '\n';
        onBreak(static_cast<std::size_t>(p - begin), pair ? 2u : 1u);
        lone += pair ? 0 : 1;
        p += pair ? 2 : 1;
    }
    return lone;
}

// Bit k of the first mask is set when block[k] is CR, of the second when it
// is LF, for the 64 bytes at `block`.
std::pair<std::uint64_t, std::uint64_t> BreakMasks(const char* block)
{
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    const auto mask = [](__m128i bytes, __m128i byte) {
        return static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, byte))));
    };
    std::uint64_t crMask = 0, lfMask = 0;
    for (int part = 0; part < 4; ++part) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + 16 * part));
        crMask |= mask(bytes, cr) << (16 * part);
        lfMask |= mask(bytes, lf) << (16 * part);
    }
    return {crMask, lfMask};
}

// The number of lone CRs and LFs, 64 bytes at a time: every CR and every LF
// counts, less two for each CR right in front of an LF. Blocks without
// either byte, most of any text, cost one comparison each.
std::size_t CountLoneBreaks(std::string_view bytes)
{
    const char* const p = bytes.data();
    const std::size_t n = bytes.size();
    std::size_t crs = 0, lfs = 0, pairs = 0;
    std::uint64_t crBefore = 0; // 1 when the byte in front of the block is CR
    std::size_t i = 0;
    for (; i + 64 <= n; i += 64) {
        const auto [crMask, lfMask] = BreakMasks(p + i);
        if ((crMask | lfMask) == 0) {
            crBefore = 0;
            continue;
        }
        crs += static_cast<std::size_t>(std::popcount(crMask));
        lfs += static_cast<std::size_t>(std::popcount(lfMask));
        pairs += static_cast<std::size_t>(std::popcount(lfMask & ((crMask << 1) | crBefore)));
        crBefore = crMask >> 63;
    }
    for (; i < n; ++i) {
        const bool isCr = p[i] == '\r';
        const bool isLf = p[i] == '\n';
        crs += isCr;
        lfs += isLf;
        pairs += isLf && crBefore != 0;
        crBefore = isCr;
    }
    return crs + lfs - 2 * pairs;
}

std::size_t LoneBreaks(std::string_view bytes, bool (*isLeadByte)(unsigned char))
{
    if (isLeadByte == nullptr)
        return CountLoneBreaks(bytes);
    return ForEachLineBreak(bytes, isLeadByte, [](std::size_t, std::size_t) {});
}

// Writes `bytes` to `out` with every CR as CR LF, every LF behind a CR
// left out (its CR wrote it) and every other LF as CR LF: so each break,
// lone or paired, comes out as CR LF. `crBefore` says whether the byte in
// front of `bytes` was a CR; returns the end of what was written.
char* WriteBreaksAsCrLf(std::string_view bytes, bool crBefore, char* out)
{
    for (const char byte : bytes) {
        if (byte == '\r') {
            *out++ = '\r';
            *out++ = '\n';
        } else if (byte != '\n') {
            *out++ = byte;
        } else if (!crBefore) {
            *out++ = '\r';
            *out++ = '\n';
        }
        crBefore = byte == '\r';
    }
    return out;
}

// The same as WriteBreaksAsCrLf, 64 bytes a step: a block without CR or LF
// is copied whole, and in the others only the stretches between breaks are.
// Dense breaks (a file of bare LFs) and sparse ones cost about the same per
// byte.
void WriteBreaksAsCrLfInBlocks(std::string_view bytes, char* out)
{
    const char* const p = bytes.data();
    const std::size_t n = bytes.size();
    std::uint64_t crBefore = 0;
    std::size_t i = 0;
    for (; i + 64 <= n; i += 64) {
        const auto [crMask, lfMask] = BreakMasks(p + i);
        const std::uint64_t pairedLineFeeds = lfMask & ((crMask << 1) | crBefore);
        crBefore = crMask >> 63;
        std::size_t copied = 0;
        for (std::uint64_t breaks = crMask | lfMask; breaks != 0; breaks &= breaks - 1) {
            const auto at = static_cast<std::size_t>(std::countr_zero(breaks));
            if (at - copied < 16) {
                for (; copied < at; ++copied)
                    *out++ = p[i + copied];
            } else {
                std::memcpy(out, p + i + copied, at - copied);
                out += at - copied;
            }
            if ((pairedLineFeeds >> at & 1) == 0) {
                *out++ = '\r';
                *out++ = '\n';
            }
            copied = at + 1;
        }
        std::memcpy(out, p + i + copied, 64 - copied);
        out += 64 - copied;
    }
    WriteBreaksAsCrLf(bytes.substr(i), crBefore != 0, out);
}

// `bytes` with `lone` more bytes: every lone CR or LF written as CR LF.
std::string WithCrLfBreaks(std::string_view bytes, std::size_t lone, bool (*isLeadByte)(unsigned char))
{
    std::string result(bytes.size() + lone, '\0');
    if (isLeadByte == nullptr) {
        WriteBreaksAsCrLfInBlocks(bytes, result.data());
        return result;
    }
    char* out = result.data();
    std::size_t copied = 0;
    ForEachLineBreak(bytes, isLeadByte, [&](std::size_t at, std::size_t length) {
        std::memcpy(out, bytes.data() + copied, at - copied);
        out += at - copied;
        *out++ = '\r';
        *out++ = '\n';
        copied = at + length;
    });
    std::memcpy(out, bytes.data() + copied, bytes.size() - copied);
    return result;
}

// Makes each lone CR or LF in `bytes` CR LF where it stands, from the end
// backwards, in the capacity the string already has for its `lone` more
// bytes: nothing is copied to a new buffer, and each byte moves once.
void ExpandBreaksInPlace(std::string& bytes, std::size_t lone)
{
    const std::size_t n = bytes.size();
    bytes.resize(n + lone);
    char* const p = bytes.data();
    // bytes[0, in) are as they were read, bytes[out, n + lone) are done; the
    // text is whole once the two meet.
    std::size_t in = n, out = n + lone;
    const auto take = [&](std::size_t at) {  // the break at bytes[at], at < in
        const std::size_t after = in - (at + 1);
        out -= after;
        std::memmove(p + out, p + at + 1, after);
        const bool pair = p[at] == '\n' && at > 0 && p[at - 1] == '\r';
        p[--out] = '\n';
        p[--out] = '\r';
        in = pair ? at - 1 : at;
    };
    const std::size_t blocks = n / 64;
    for (std::size_t at = n; at-- > 64 * blocks && out != in;) {
        if (at < in && (p[at] == '\r' || p[at] == '\n'))
            take(at);
    }
    for (std::size_t block = blocks; block-- > 0 && out != in;) {
        const auto [crMask, lfMask] = BreakMasks(p + 64 * block);
        for (std::uint64_t breaks = crMask | lfMask; breaks != 0 && out != in;) {
            const int top = 63 - std::countl_zero(breaks);
            breaks &= ~(std::uint64_t{1} << top);
            if (64 * block + static_cast<std::size_t>(top) < in)
                take(64 * block + static_cast<std::size_t>(top));
        }
    }
}

} // namespace

// Two passes: the first counts the lone breaks, the second copies into a
// buffer of exactly the new length. Text that has only CR LF breaks, as
// every file this program saved, is copied as it is.
std::string NormalizeLineBreaks(std::string_view bytes, bool (*isLeadByte)(unsigned char))
{
    const std::size_t lone = LoneBreaks(bytes, isLeadByte);
    if (lone == 0)
        return std::string(bytes);
    return WithCrLfBreaks(bytes, lone, isLeadByte);
}

std::string NormalizeLineBreaks(std::string&& bytes, bool (*isLeadByte)(unsigned char))
{
    const std::size_t lone = LoneBreaks(bytes, isLeadByte);
    if (lone == 0)
        return std::move(bytes);
    if (isLeadByte == nullptr && bytes.capacity() - bytes.size() >= lone) {
        ExpandBreaksInPlace(bytes, lone);
        return std::move(bytes);
    }
    return WithCrLfBreaks(bytes, lone, isLeadByte);
}

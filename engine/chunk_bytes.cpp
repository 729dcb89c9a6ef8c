#include "engine/chunk_bytes.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#include <immintrin.h>
#define LISTOK_AVX2_COUNTING 1
#endif

namespace chunk_bytes {
namespace {

// Length of the sequence a UTF-8 lead byte announces, 1 for any byte that
// starts no well-formed sequence of more than one byte.
std::size_t AnnouncedLength(unsigned char lead)
{
    if (lead >= 0xC2 && lead <= 0xDF)
        return 2;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 3;
    if (lead >= 0xF0 && lead <= 0xF4)
        return 4;
    return 1;
}

// True when the `length` bytes at `sequence` (a lead and its continuation
// bytes) are one character to the code page rather than escaped bytes. The
// code page decides, so the rules for overlong forms, surrogates and
// structure characters live in one place.
bool IsOneCharacter(const CodePage& utf8, const char* sequence, std::size_t length)
{
    if (length == 2)
        return true;  // C2..DF plus a continuation byte is always a character
    return utf8.DecodedLength({sequence, length}, LineBreaks::Paragraphs) < length;
}

bool MayCutAt(std::string_view bytes, std::size_t cut, bool utf8)
{
    return MayStartChunk(bytes.substr(0, cut), static_cast<unsigned char>(bytes[cut]), utf8);
}

}  // namespace

std::size_t CountLineFeeds(std::string_view bytes)
{
    const char* in = bytes.data();
    const std::size_t n = bytes.size();
    std::size_t count = 0;
    std::size_t i = 0;
#if defined(__SSE2__)
    // Per-byte counters in a vector register, emptied before they can wrap.
    const __m128i lineFeed = _mm_set1_epi8('\n');
    const __m128i zero = _mm_setzero_si128();
    while (n - i >= 16) {
        const std::size_t blocks = std::min<std::size_t>((n - i) / 16, 255);
        __m128i counters = zero;
        for (std::size_t b = 0; b < blocks; ++b, i += 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
            counters = _mm_sub_epi8(counters, _mm_cmpeq_epi8(v, lineFeed));
        }
        const __m128i sums = _mm_sad_epu8(counters, zero);
        count += static_cast<std::size_t>(_mm_cvtsi128_si32(sums)) + static_cast<std::size_t>(_mm_extract_epi16(sums, 4));
    }
#endif
    for (; i < n; ++i)
        count += in[i] == '\n';
    return count;
}

#if defined(LISTOK_AVX2_COUNTING)
namespace {

// The sum of 32 byte counters.
__attribute__((target("avx2"))) std::size_t SumOfBytes(__m256i counters)
{
    // Four sums of at most 8 * 255, added to two.
    const __m256i sums = _mm256_sad_epu8(counters, _mm256_setzero_si256());
    const __m128i halves = _mm_add_epi64(_mm256_castsi256_si128(sums), _mm256_extracti128_si256(sums, 1));
    return static_cast<std::size_t>(_mm_cvtsi128_si32(halves)) + static_cast<std::size_t>(_mm_extract_epi16(halves, 4));
}

// CountLineBreaks' loop 32 bytes a step, on processors that have AVX2 (a file
// being opened is counted as it is read, at about twice the speed of the
// 16-byte loop). Counts in[i, ...) up to where fewer than 33 bytes are left,
// and moves `i` there.
__attribute__((target("avx2"))) void CountLineBreaks32(const char* in, std::size_t n, std::size_t& i,
                                                        LineBreakCounts& counts)
{
    const __m256i carriageReturn = _mm256_set1_epi8('\r');
    const __m256i lineFeed = _mm256_set1_epi8('\n');
    const __m256i zero = _mm256_setzero_si256();
    while (n - i > 32) {
        const std::size_t blocks = std::min<std::size_t>((n - i - 1) / 32, 255);
        __m256i crs = zero, lfs = zero, pairs = zero;
        for (std::size_t b = 0; b < blocks; ++b, i += 32) {
            const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + i));
            const __m256i next = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + i + 1));
            const __m256i isCr = _mm256_cmpeq_epi8(v, carriageReturn);
            crs = _mm256_sub_epi8(crs, isCr);
            lfs = _mm256_sub_epi8(lfs, _mm256_cmpeq_epi8(v, lineFeed));
            pairs = _mm256_sub_epi8(pairs, _mm256_and_si256(isCr, _mm256_cmpeq_epi8(next, lineFeed)));
        }
        counts.carriageReturns += SumOfBytes(crs);
        counts.lineFeeds += SumOfBytes(lfs);
        counts.pairs += SumOfBytes(pairs);
    }
}

bool HasAvx2()
{
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}

}  // namespace
#endif

LineBreakCounts CountLineBreaks(std::string_view bytes)
{
    const char* in = bytes.data();
    const std::size_t n = bytes.size();
    LineBreakCounts counts;
    std::size_t i = 0;
#if defined(LISTOK_AVX2_COUNTING)
    if (n > 64 && HasAvx2())
        CountLineBreaks32(in, n, i, counts);
#endif
#if defined(__SSE2__)
    // Per-byte counters in vector registers, emptied before they can wrap. A
    // pair is a CR whose next byte, one load further on, is an LF, so the
    // blocks stop one byte short of the end.
    const __m128i carriageReturn = _mm_set1_epi8('\r');
    const __m128i lineFeed = _mm_set1_epi8('\n');
    const __m128i zero = _mm_setzero_si128();
    auto sum = [zero](__m128i counters) {
        const __m128i sums = _mm_sad_epu8(counters, zero);
        return static_cast<std::size_t>(_mm_cvtsi128_si32(sums)) + static_cast<std::size_t>(_mm_extract_epi16(sums, 4));
    };
    while (n - i > 16) {
        const std::size_t blocks = std::min<std::size_t>((n - i - 1) / 16, 255);
        __m128i crs = zero, lfs = zero, pairs = zero;
        for (std::size_t b = 0; b < blocks; ++b, i += 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
            const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i + 1));
            const __m128i isCr = _mm_cmpeq_epi8(v, carriageReturn);
            crs = _mm_sub_epi8(crs, isCr);
            lfs = _mm_sub_epi8(lfs, _mm_cmpeq_epi8(v, lineFeed));
            pairs = _mm_sub_epi8(pairs, _mm_and_si128(isCr, _mm_cmpeq_epi8(next, lineFeed)));
        }
        counts.carriageReturns += sum(crs);
        counts.lineFeeds += sum(lfs);
        counts.pairs += sum(pairs);
    }
#endif
    for (; i < n; ++i) {
        counts.carriageReturns += in[i] == '\r';
        counts.lineFeeds += in[i] == '\n';
        counts.pairs += in[i] == '\r' && i + 1 < n && in[i + 1] == '\n';
    }
    return counts;
}

bool HasOnlyPairedLineBreaks(std::string_view bytes)
{
    return CountLineBreaks(bytes).OnlyPairs();
}

bool MayStartChunk(std::string_view before, unsigned char next, bool utf8)
{
    if (before.empty())
        return true;
    if (before.back() == '\r' && next == '\n')
        return false;
    if (!utf8 || !IsContinuation(next))
        return true;
    // A character is at most four bytes: with no lead byte among the three in
    // front, `next` belongs to none.
    const std::size_t look = std::min<std::size_t>(3, before.size());
    return std::all_of(before.end() - look, before.end(),
                       [](char byte) { return IsContinuation(static_cast<unsigned char>(byte)); });
}

std::size_t PickCut(std::string_view bytes, std::size_t from, bool utf8)
{
    const std::size_t target = from + kTarget;
    const std::size_t low = target - kSpaceWindow;
    const std::string_view window = bytes.substr(low, target - low);
    for (std::size_t space = window.rfind(' '); space != std::string_view::npos;
         space = space == 0 ? std::string_view::npos : window.rfind(' ', space - 1)) {
        if (MayCutAt(bytes, low + space + 1, utf8))
            return low + space + 1;
    }
    // An edge is never more than a few bytes away: a character is at most
    // four bytes, and a CR LF pair two.
    std::size_t cut = target;
    while (!MayCutAt(bytes, cut, utf8))
        --cut;
    return cut;
}

Utf8Step StepUtf8(const CodePage& utf8, std::string_view bytes, std::size_t at)
{
    const auto lead = static_cast<unsigned char>(bytes[at]);
    if (lead < 0x80)
        return {lead == '\r' && at + 1 < bytes.size() && bytes[at + 1] == '\n' ? 2u : 1u, 1};
    const std::size_t length = AnnouncedLength(lead);
    if (length == 1 || bytes.size() - at < length)
        return {1, 1};
    for (std::size_t k = 1; k < length; ++k)
        if (!IsContinuation(static_cast<unsigned char>(bytes[at + k])))
            return {1, 1};
    if (!IsOneCharacter(utf8, bytes.data() + at, length))
        return {1, 1};
    return {length, length == 4 ? 2u : 1u};
}

std::size_t Utf8ByteOfUnit(const CodePage& utf8, std::string_view bytes, std::size_t unit)
{
    // Whole blocks first, one call to the decoder each, while they end in
    // front of the position; then one character at a time.
    constexpr std::size_t kBlock = 64;
    std::size_t at = 0;
    while (unit > 0 && bytes.size() - at > kBlock) {
        std::size_t end = at + kBlock;
        end -= Utf8CharacterBack(utf8, bytes.substr(end - 3, 3), bytes.substr(end, 4));
        if (bytes[end - 1] == '\r')
            --end;
        const std::size_t units = utf8.DecodedLength(bytes.substr(at, end - at), LineBreaks::Paragraphs);
        if (units > unit)
            break;
        unit -= units;
        at = end;
    }
    while (unit > 0) {
        const Utf8Step step = StepUtf8(utf8, bytes, at);
        if (step.units > unit)
            break;
        unit -= step.units;
        at += step.bytes;
    }
    return at;
}

std::size_t Utf8CharacterBack(const CodePage& utf8, std::string_view before, std::string_view from)
{
    if (from.empty() || !IsContinuation(static_cast<unsigned char>(from[0])))
        return 0;
    const std::size_t look = std::min<std::size_t>(3, before.size());
    for (std::size_t back = 1; back <= look; ++back) {
        const auto byte = static_cast<unsigned char>(before[before.size() - back]);
        if (IsContinuation(byte))
            continue;
        // The nearest lead byte: `from[0]` is inside its character only if
        // the sequence it announces reaches that far and is well formed.
        const std::size_t length = AnnouncedLength(byte);
        if (length <= back || from.size() < length - back)
            return 0;
        char sequence[4];
        std::memcpy(sequence, before.data() + before.size() - back, back);
        std::memcpy(sequence + back, from.data(), length - back);
        const std::string_view whole(sequence, length);
        return StepUtf8(utf8, whole, 0).bytes == length ? back : 0;
    }
    return 0;
}

}  // namespace chunk_bytes

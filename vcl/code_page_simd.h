#pragma once
// Vector helpers of the conversion loops, x86-64 only: SSE2, which every
// x86-64 processor has, and SSSE3 (its byte shuffle) in functions compiled
// for it and called only when the processor has it. Elsewhere the loops use
// their portable block steps.

#include <array>
#include <cstdint>

#if defined(__SSE2__) && defined(__GNUC__)
#define LISTOK_CODEPAGE_SIMD 1
#include <emmintrin.h>
#include <tmmintrin.h>
#define LISTOK_SSSE3 __attribute__((target("ssse3")))
// An entry point compiled for SSSE3 with everything it calls inlined into
// it, so the helpers below are inlined rather than called.
#define LISTOK_SSSE3_ENTRY __attribute__((target("ssse3"), flatten))
#endif

namespace codepage_detail {

// Bits set in each byte value.
constexpr std::array<std::uint8_t, 256> MakeBitCounts()
{
    std::array<std::uint8_t, 256> counts{};
    for (unsigned value = 1; value < 256; ++value)
        counts[value] = static_cast<std::uint8_t>((value & 1) + counts[value >> 1]);
    return counts;
}

inline constexpr std::array<std::uint8_t, 256> kBitCounts = MakeBitCounts();

// Bits set in a 16-bit mask. By table: the library's popcount is a call
// without the POPCNT instruction, which the baseline target lacks.
inline unsigned Popcount16(unsigned mask) { return kBitCounts[mask & 0xFF] + kBitCounts[(mask >> 8) & 0xFF]; }

// The number of units before the first one the 16-bit mask `stops` marks.
inline unsigned Limit(unsigned stops) { return static_cast<unsigned>(__builtin_ctz(stops | 0x10000)); }

#if defined(LISTOK_CODEPAGE_SIMD)

// True when the processor has SSSE3 and no test has turned it off.
bool UseSsse3();
// Lets the tests run the SSE2-only paths on a processor with SSSE3.
void AllowSsse3(bool allowed);

inline __m128i Load(const void* from) { return _mm_loadu_si128(static_cast<const __m128i*>(from)); }
inline void Store(void* to, __m128i v) { _mm_storeu_si128(static_cast<__m128i*>(to), v); }
inline unsigned ByteMask(__m128i v) { return static_cast<unsigned>(_mm_movemask_epi8(v)); }
// One bit per 16-bit lane of a and b, whose lanes are all ones or all zeros.
inline unsigned LaneMask(__m128i a, __m128i b) { return ByteMask(_mm_packs_epi16(a, b)); }
// The bytes of v equal to `byte`.
inline unsigned BytesEqual(__m128i v, char byte) { return ByteMask(_mm_cmpeq_epi8(v, _mm_set1_epi8(byte))); }

// The units of a and b at or above `bound`, a power of two.
inline unsigned UnitsAtOrAbove(__m128i a, __m128i b, std::uint16_t bound)
{
    const __m128i above = _mm_set1_epi16(static_cast<short>(0x10000 - bound));
    const __m128i zero = _mm_setzero_si128();
    const unsigned below = LaneMask(_mm_cmpeq_epi16(_mm_and_si128(a, above), zero),
                                    _mm_cmpeq_epi16(_mm_and_si128(b, above), zero));
    return ~below & 0xFFFF;
}

// The units of a and b equal to `value` once the `ignored` bits are cleared.
inline unsigned UnitsMatching(__m128i a, __m128i b, std::uint16_t ignored, std::uint16_t value)
{
    const __m128i keep = _mm_set1_epi16(static_cast<short>(~ignored));
    const __m128i wanted = _mm_set1_epi16(static_cast<short>(value));
    return LaneMask(_mm_cmpeq_epi16(_mm_and_si128(a, keep), wanted),
                    _mm_cmpeq_epi16(_mm_and_si128(b, keep), wanted));
}

// Shuffle controls by 8-bit mask, for _mm_shuffle_epi8.
using ShuffleTable = std::array<std::array<std::uint8_t, 16>, 256>;

// Moves the 16-bit lanes the mask marks to the front, in order.
constexpr ShuffleTable MakeKeptLanes()
{
    ShuffleTable table{};
    for (unsigned mask = 0; mask < 256; ++mask) {
        unsigned at = 0;
        for (unsigned lane = 0; lane < 8; ++lane) {
            if ((mask >> lane) & 1) {
                table[mask][at++] = static_cast<std::uint8_t>(2 * lane);
                table[mask][at++] = static_cast<std::uint8_t>(2 * lane + 1);
            }
        }
        while (at < 16)
            table[mask][at++] = 0x80;
    }
    return table;
}

// Takes the low byte of every 16-bit lane and the high byte too of the lanes
// the mask marks, in order.
constexpr ShuffleTable MakePairBytes()
{
    ShuffleTable table{};
    for (unsigned mask = 0; mask < 256; ++mask) {
        unsigned at = 0;
        for (unsigned lane = 0; lane < 8; ++lane) {
            table[mask][at++] = static_cast<std::uint8_t>(2 * lane);
            if ((mask >> lane) & 1)
                table[mask][at++] = static_cast<std::uint8_t>(2 * lane + 1);
        }
        while (at < 16)
            table[mask][at++] = 0x80;
    }
    return table;
}

alignas(16) inline constexpr ShuffleTable kKeptLanes = MakeKeptLanes();
alignas(16) inline constexpr ShuffleTable kPairBytes = MakePairBytes();

// Stores the units of lo (units 0..7) and hi (8..15) that `kept` marks, in
// order, at `to`. Writes up to 16 units.
inline void StoreKeptUnitsSse2(__m128i lo, __m128i hi, unsigned kept, char16_t* to)
{
    alignas(16) char16_t units[16];
    Store(units, lo);
    Store(units + 8, hi);
    // A fixed walk with no branch to mispredict; a dropped unit's slot is
    // overwritten by the next one.
    for (unsigned k = 0; k < 16; ++k) {
        *to = units[k];
        to += (kept >> k) & 1;
    }
}

// The same with the byte shuffle.
LISTOK_SSSE3 inline void StoreKeptUnitsSsse3(__m128i lo, __m128i hi, unsigned kept, char16_t* to)
{
    Store(to, _mm_shuffle_epi8(lo, Load(kKeptLanes[kept & 0xFF].data())));
    Store(to + Popcount16(kept & 0xFF), _mm_shuffle_epi8(hi, Load(kKeptLanes[kept >> 8].data())));
}

template <bool kSsse3>
inline void StoreKeptUnits(__m128i lo, __m128i hi, unsigned kept, char16_t* to)
{
    if constexpr (kSsse3)
        StoreKeptUnitsSsse3(lo, hi, kept, to);
    else
        StoreKeptUnitsSse2(lo, hi, kept, to);
}

// Stores the low byte of each 16-bit lane of lo (lanes 0..7) and hi (8..15)
// and the high byte after it for the lanes `pairs` marks, in order, at `to`.
// Writes up to 32 bytes.
inline void StorePairBytesSse2(__m128i lo, __m128i hi, unsigned pairs, char* to)
{
    alignas(16) std::uint16_t lanes[16];
    Store(lanes, lo);
    Store(lanes + 8, hi);
    for (unsigned k = 0; k < 16; ++k) {
        to[0] = static_cast<char>(lanes[k]);
        to[1] = static_cast<char>(lanes[k] >> 8);  // overwritten next unless paired
        to += 1 + ((pairs >> k) & 1);
    }
}

// The same with the byte shuffle.
LISTOK_SSSE3 inline void StorePairBytesSsse3(__m128i lo, __m128i hi, unsigned pairs, char* to)
{
    Store(to, _mm_shuffle_epi8(lo, Load(kPairBytes[pairs & 0xFF].data())));
    Store(to + 8 + Popcount16(pairs & 0xFF), _mm_shuffle_epi8(hi, Load(kPairBytes[pairs >> 8].data())));
}

template <bool kSsse3>
inline void StorePairBytes(__m128i lo, __m128i hi, unsigned pairs, char* to)
{
    if constexpr (kSsse3)
        StorePairBytesSsse3(lo, hi, pairs, to);
    else
        StorePairBytesSse2(lo, hi, pairs, to);
}

#endif  // LISTOK_CODEPAGE_SIMD

}  // namespace codepage_detail

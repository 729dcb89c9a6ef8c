// The UTF-8 code page. Only well-formed sequences decode; every byte of
// anything else is escaped on its own, so even broken files survive a save.

#include "vcl/code_page_internal.h"

namespace codepage_detail {
namespace {

constexpr bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// Length of the well-formed sequence starting at in[0] (a byte >= 0x80) of
// in[0, n); 0 when there is none. Overlong forms, encoded surrogates and
// code points above U+10FFFF are not well-formed.
inline std::size_t WellFormedLength(const unsigned char* in, std::size_t n)
{
    const unsigned char lead = in[0];
    if (lead < 0xC2 || lead > 0xF4)
        return 0;
    if (lead < 0xE0)
        return n >= 2 && IsContinuation(in[1]) ? 2 : 0;
    // The second byte's range is where the forbidden forms are cut off.
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead == 0xE0)
        low = 0xA0;  // overlong below U+0800
    else if (lead == 0xED)
        high = 0x9F;  // U+D800..U+DFFF
    else if (lead == 0xF0)
        low = 0x90;  // overlong below U+10000
    else if (lead == 0xF4)
        high = 0x8F;  // above U+10FFFF
    if (n < 2 || in[1] < low || in[1] > high)
        return 0;
    if (lead < 0xF0)
        return n >= 3 && IsContinuation(in[2]) ? 3 : 0;
    return n >= 4 && IsContinuation(in[2]) && IsContinuation(in[3]) ? 4 : 0;
}

#if defined(LISTOK_CODEPAGE_SIMD)
// The continuation bytes (80..BF) of v: below -64 as signed bytes.
inline __m128i Tails(__m128i v) { return _mm_cmplt_epi8(v, _mm_set1_epi8(-64)); }

// The lead bytes of 2-byte forms (C2..DF) of v: -62..-33 as signed bytes.
inline __m128i Leads(__m128i v)
{
    return _mm_and_si128(_mm_cmpgt_epi8(v, _mm_set1_epi8(-63)), _mm_cmplt_epi8(v, _mm_set1_epi8(-32)));
}

inline unsigned TailMask(__m128i v) { return ByteMask(Tails(v)); }
inline unsigned LeadMask(__m128i v) { return ByteMask(Leads(v)); }

// Counts the units of a 64-byte chunk at `in` when it holds only ASCII and
// 2-byte forms, each whole or begun by the byte before the chunk (in[-1]);
// -1 otherwise. A lead at the chunk's end counts one unit, as it does
// whether or not a continuation byte follows it.
template <bool kParagraphs>
inline int CountChunk(const unsigned char* in)
{
    const __m128i zero = _mm_setzero_si128();
    __m128i faults = zero;
    __m128i dropped = zero;  // 64-bit sums of bytes that start no unit
    for (int k = 0; k < 64; k += 16) {
        const __m128i v = Load(in + k);
        const __m128i before = Load(in + k - 1);
        const __m128i tails = Tails(v);
        const __m128i high = _mm_cmplt_epi8(v, zero);
        // Other high bytes, and continuation bytes not right after a lead.
        faults = _mm_or_si128(faults, _mm_andnot_si128(_mm_or_si128(tails, Leads(v)), high));
        faults = _mm_or_si128(faults, _mm_xor_si128(tails, Leads(before)));
        __m128i none = tails;
        if constexpr (kParagraphs) {
            const __m128i crLf = _mm_and_si128(_mm_cmpeq_epi8(before, _mm_set1_epi8('\r')),
                                               _mm_cmpeq_epi8(v, _mm_set1_epi8('\n')));
            none = _mm_or_si128(none, crLf);
        }
        dropped = _mm_add_epi64(dropped, _mm_sad_epu8(_mm_and_si128(none, _mm_set1_epi8(1)), zero));
    }
    if (ByteMask(faults) != 0)
        return -1;
    return 64 - _mm_cvtsi128_si32(dropped) - _mm_cvtsi128_si32(_mm_unpackhi_epi64(dropped, dropped));
}

// Chooses `yes` where `mask` lanes are all ones, `no` elsewhere.
inline __m128i Select(__m128i mask, __m128i yes, __m128i no)
{
    return _mm_or_si128(_mm_and_si128(mask, yes), _mm_andnot_si128(mask, no));
}

// The unit each byte of a block of ASCII and 2-byte forms starts: a lead
// joined with the byte after it (`after` is the block shifted by one), in
// Paragraphs mode the break unit for CR and LF, any other byte as it is. Units 0..7
// go to lo, 8..15 to hi.
template <bool kParagraphs>
inline void BlockUnits(__m128i v, __m128i after, __m128i& lo, __m128i& hi)
{
    const __m128i zero = _mm_setzero_si128();
    __m128i* halves[2] = {&lo, &hi};
    for (int half = 0; half < 2; ++half) {
        const __m128i bytes = half == 0 ? _mm_unpacklo_epi8(v, zero) : _mm_unpackhi_epi8(v, zero);
        const __m128i next = half == 0 ? _mm_unpacklo_epi8(after, zero) : _mm_unpackhi_epi8(after, zero);
        const __m128i joined = _mm_or_si128(_mm_slli_epi16(_mm_and_si128(bytes, _mm_set1_epi16(0x1F)), 6),
                                            _mm_and_si128(next, _mm_set1_epi16(0x3F)));
        __m128i units = Select(_mm_cmpgt_epi16(bytes, _mm_set1_epi16(0x7F)), joined, bytes);
        if constexpr (kParagraphs) {
            const __m128i isBreak = _mm_or_si128(_mm_cmpeq_epi16(bytes, _mm_set1_epi16('\r')),
                                                 _mm_cmpeq_epi16(bytes, _mm_set1_epi16('\n')));
            units = Select(isBreak, _mm_set1_epi16(static_cast<short>(kBreak)), units);
        }
        *halves[half] = units;
    }
}

// The UTF-8 bytes of units below U+0800, one unit per 16-bit lane: the
// first byte low, the second (for U+0080 and up) high.
inline __m128i TwoBytePairs(__m128i units)
{
    const __m128i lead = _mm_or_si128(_mm_srli_epi16(units, 6), _mm_set1_epi16(0xC0));
    const __m128i tail = _mm_or_si128(_mm_and_si128(units, _mm_set1_epi16(0x3F)), _mm_set1_epi16(0x80));
    const __m128i twoBytes = _mm_or_si128(lead, _mm_slli_epi16(tail, 8));
    return Select(_mm_cmpgt_epi16(units, _mm_set1_epi16(0x7F)), twoBytes, units);
}
#endif

// The conversion steps. kSsse3: the block steps may use SSSE3.
template <bool kSsse3>
struct Utf8Codec {
    // Converts what it can of in[0, 16): ASCII and 2-byte forms (Latin,
    // Greek, Cyrillic letters), and in Paragraphs mode line breaks. Returns
    // the bytes taken, 0 when the first byte needs the item path. A 2-byte
    // form or CR LF cut by the block's end is taken whole, and `carry` tells
    // the next block that its first byte is done.
    template <bool kParagraphs, class Out>
    std::size_t DecodeBlock(const unsigned char* in, Out& out, Carry& carry) const
    {
#if defined(LISTOK_CODEPAGE_SIMD)
        const __m128i v = Load(in);
        const __m128i after = Load(in + 1);
        const unsigned tail = TailMask(v);
        const unsigned lead = LeadMask(v);
        const unsigned stops = (ByteMask(v) & ~(tail | lead))          // C0, C1, longer forms, F5..FF
                               | (tail & ~((lead << 1) | carry.tail))  // a continuation without its lead
                               | (lead & ~TailMask(after));            // a lead without its continuation
        unsigned dropped = tail;  // bytes that start no unit
        unsigned endsWithCr = 0;
        if constexpr (kParagraphs) {
            const unsigned cr = BytesEqual(v, '\r');
            dropped |= BytesEqual(v, '\n') & ((cr << 1) | carry.cr);  // the LF of a CR LF
            endsWithCr = cr >> 15;
        }
        if (stops == 0) {
            EmitUnits<kParagraphs>(v, after, ~dropped & 0xFFFF, out);
            carry = {lead >> 15, endsWithCr};
            return 16;
        }
        // The bytes before the first stop end with a whole character.
        carry = {};
        if ((stops & 1) != 0)
            return 0;
        const unsigned limit = Limit(stops);
        EmitUnits<kParagraphs>(v, after, ~dropped & ((1u << limit) - 1), out);
        return limit;
#else
        return PlainDecodeBlock<kParagraphs>(in, out, carry);
#endif
    }

    // Converts the leading units of in[0, 16) below U+0800, in Paragraphs
    // mode up to a CR or LF (the item path makes each break CR LF). Returns
    // the units taken, 0 when the first needs the item path.
    template <bool kParagraphs, class Out>
    std::size_t EncodeBlock(const char16_t* in, Out& out) const
    {
#if defined(LISTOK_CODEPAGE_SIMD)
        const __m128i a = Load(in);
        const __m128i b = Load(in + 8);
        const unsigned wide = UnitsAtOrAbove(a, b, 0x80);
        // 3-byte forms and surrogates; in Paragraphs mode line breaks.
        unsigned stops = UnitsAtOrAbove(a, b, 0x800);
        if constexpr (kParagraphs)
            stops |= UnitsMatching(a, b, 0, '\r') | UnitsMatching(a, b, 0, '\n');
        if (stops == 0) {
            EmitPairs(a, b, wide, 16, out);
            return 16;
        }
        if ((stops & 1) != 0)
            return 0;
        const unsigned limit = Limit(stops);
        EmitPairs(a, b, wide & ((1u << limit) - 1), limit, out);
        return limit;
#else
        return PlainEncodeBlock<kParagraphs>(in, out);
#endif
    }

    // Decodes the character or escape at in[0] (>= 0x80); returns the bytes taken.
    template <bool kParagraphs, class Out>
    std::size_t DecodeHigh(const unsigned char* in, std::size_t n, Out& out) const
    {
        const std::size_t length = WellFormedLength(in, n);
        if (length == 2) {
            out.Put(static_cast<char16_t>(((in[0] & 0x1F) << 6) | (in[1] & 0x3F)));
        } else if (length == 3) {
            const auto c = static_cast<char16_t>(((in[0] & 0x0F) << 12) | ((in[1] & 0x3F) << 6)
                                                 | (in[2] & 0x3F));
            if (kParagraphs && IsStructural(c)) {
                for (std::size_t k = 0; k < 3; ++k)
                    out.Put(Escape(in[k]));
            } else {
                out.Put(c);
            }
        } else if (length == 4) {
            const char32_t c = ((in[0] & 0x07u) << 18) | ((in[1] & 0x3Fu) << 12)
                               | ((in[2] & 0x3Fu) << 6) | (in[3] & 0x3Fu);
            out.Put(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
            out.Put(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
        } else {
            out.Put(Escape(in[0]));
            return 1;
        }
        return length;
    }

    // Encodes the character at in[0] (>= U+0080); returns the units taken.
    template <class Out>
    std::size_t EncodeHigh(const char16_t* in, std::size_t n, Out& out) const
    {
        const char16_t c = in[0];
        if (c < 0x800) {
            out.Put(static_cast<char>(0xC0 | (c >> 6)));
            out.Put(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0xD800 || c > 0xDFFF) {
            out.Put(static_cast<char>(0xE0 | (c >> 12)));
            out.Put(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.Put(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (IsHighSurrogate(c) && n >= 2 && IsLowSurrogate(in[1])) {
            const char32_t p = 0x10000 + ((static_cast<char32_t>(c) - 0xD800) << 10) + (in[1] - 0xDC00);
            out.Put(static_cast<char>(0xF0 | (p >> 18)));
            out.Put(static_cast<char>(0x80 | ((p >> 12) & 0x3F)));
            out.Put(static_cast<char>(0x80 | ((p >> 6) & 0x3F)));
            out.Put(static_cast<char>(0x80 | (p & 0x3F)));
            return 2;
        } else {
            out.Put(IsEscape(c) ? static_cast<char>(c - 0xDC00) : '?');
        }
        return 1;
    }

private:
#if defined(LISTOK_CODEPAGE_SIMD)
    // Writes (or counts) the units of the block's bytes that `kept` marks.
    template <bool kParagraphs, class Out>
    static void EmitUnits(__m128i v, __m128i after, unsigned kept, Out& out)
    {
        if constexpr (Out::kWrite) {
            __m128i lo;
            __m128i hi;
            BlockUnits<kParagraphs>(v, after, lo, hi);
            StoreKeptUnits<kSsse3>(lo, hi, kept, out.Here());
        }
        out.at += Popcount16(kept);
    }

    // Writes (or counts) the first `count` units of a and b, all below
    // U+0800; `wide` marks those of two bytes.
    template <class Out>
    static void EmitPairs(__m128i a, __m128i b, unsigned wide, unsigned count, Out& out)
    {
        if constexpr (Out::kWrite) {
            // The shuffle costs less than a mispredicted branch; the walk
            // that stands in for it without SSSE3 does not.
            if (!kSsse3 && wide == 0)
                Store(out.Here(), _mm_packus_epi16(a, b));
            else
                StorePairBytes<kSsse3>(TwoBytePairs(a), TwoBytePairs(b), wide,
                                       out.Here());
        }
        out.at += count + Popcount16(wide);
    }
#endif
};

#if defined(LISTOK_CODEPAGE_SIMD)
// True when in[i - 1] begins a 2-byte form or a CR LF that in[i] ends; a
// counted chunk before i took it whole.
template <bool kParagraphs>
bool EndsCountedPair(const unsigned char* in, std::size_t i)
{
    if (i == 0)
        return false;
    const unsigned char before = in[i - 1];
    const unsigned char here = in[i];
    return (before >= 0xC2 && before <= 0xDF && (here & 0xC0) == 0x80)
           || (kParagraphs && before == '\r' && here == '\n');
}

// Counts from the item boundary i through the first item boundary at or
// past `end` (at most n - kDecodeSlack) with the block loop; adds to `units`
// and returns that boundary.
template <bool kParagraphs>
std::size_t CountCarefully(const unsigned char* in, std::size_t n, std::size_t i, std::size_t end,
                           std::size_t& units)
{
    const Utf8Codec<false> codec{};
    Output<false, char16_t> counted{nullptr};
    Carry carry;
    while (i < end) {
        const std::size_t took = codec.template DecodeBlock<kParagraphs>(in + i, counted, carry);
        i += took != 0 ? took : DecodeItem<kParagraphs>(in + i, n - i, counted, codec);
    }
    i += carry.tail;
    if (carry.cr != 0 && in[i] == '\n')
        ++i;
    units += counted.at;
    return i;
}

// Counts the units of in[0, n): 64 bytes at a time where CountChunk can,
// with the block loop elsewhere.
template <bool kParagraphs>
std::size_t CountUnits(const unsigned char* in, std::size_t n)
{
    constexpr std::size_t kChunk = 64;
    std::size_t units = 0;
    std::size_t i = 0;
    while (n - i >= kChunk + kDecodeSlack) {
        const int chunk = i == 0 ? -1 : CountChunk<kParagraphs>(in + i);
        if (chunk >= 0) {
            units += static_cast<unsigned>(chunk);
            i += kChunk;
        } else {
            i += EndsCountedPair<kParagraphs>(in, i);
            i = CountCarefully<kParagraphs>(in, n, i, i + kChunk, units);
        }
    }
    i += EndsCountedPair<kParagraphs>(in, i);
    return units + DecodeLoop<false, kParagraphs>(in + i, n - i, nullptr, Utf8Codec<false>{});
}
#endif

// The writing conversions compiled for SSSE3, for processors that have it.
#if defined(LISTOK_CODEPAGE_SIMD)
LISTOK_SSSE3_ENTRY void DecodeWithSsse3(std::string_view bytes, char16_t* out, LineBreaks breaks)
{
    RunDecode<true>(bytes, out, breaks, Utf8Codec<true>{});
}

LISTOK_SSSE3_ENTRY void EncodeWithSsse3(std::u16string_view text, char* out, LineBreaks breaks)
{
    RunEncode<true>(text, out, breaks, Utf8Codec<true>{});
}
#endif

class Utf8 final : public CodePage {
public:
    using CodePage::Decode;
    using CodePage::Encode;

    std::string_view Name() const override { return "UTF-8"; }
    bool IsLeadByte(unsigned char) const override { return false; }

    std::size_t DecodedLength(std::string_view bytes, LineBreaks breaks) const override
    {
#if defined(LISTOK_CODEPAGE_SIMD)
        const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
        if (breaks == LineBreaks::Paragraphs)
            return CountUnits<true>(in, bytes.size());
        return CountUnits<false>(in, bytes.size());
#else
        return RunDecode<false>(bytes, nullptr, breaks, Utf8Codec<false>{});
#endif
    }

    void Decode(std::string_view bytes, char16_t* out, LineBreaks breaks) const override
    {
#if defined(LISTOK_CODEPAGE_SIMD)
        if (UseSsse3())
            return DecodeWithSsse3(bytes, out, breaks);
#endif
        RunDecode<true>(bytes, out, breaks, Utf8Codec<false>{});
    }

    std::size_t EncodedLength(std::u16string_view text, LineBreaks breaks) const override
    {
        return RunEncode<false>(text, nullptr, breaks, Utf8Codec<false>{});
    }

    void Encode(std::u16string_view text, char* out, LineBreaks breaks) const override
    {
#if defined(LISTOK_CODEPAGE_SIMD)
        if (UseSsse3())
            return EncodeWithSsse3(text, out, breaks);
#endif
        RunEncode<true>(text, out, breaks, Utf8Codec<false>{});
    }
};

}  // namespace

const CodePage& Utf8Instance()
{
    static const Utf8 instance;
    return instance;
}

}  // namespace codepage_detail

// The single-byte code pages: a table each way, built once from the
// generated tables.

#include "vcl/code_page_internal.h"

#include <array>
#include <stdexcept>
#include <vector>

namespace codepage_detail {
namespace {

// The table of one code page both ways.
class SingleByteTables {
public:
    explicit SingleByteTables(const SingleByteTable& table)
    {
        // No table holds a structural character (the generator sees to it),
        // so the modes differ only in CR and LF.
        for (unsigned byte = 0; byte <= 0xFF; ++byte) {
            const char16_t c = byte < 0x80 ? static_cast<char16_t>(byte) : table.upper[byte - 0x80];
            keep_[byte] = c == kUnassigned ? Escape(static_cast<unsigned char>(byte)) : c;
            paragraphs_[byte] = byte == '\r' || byte == '\n' ? kBreak : keep_[byte];
        }
        BuildReverse();
    }

    // Unit by byte; in Paragraphs mode the break unit for CR and LF.
    const char16_t* Decoding(bool paragraphs) const { return paragraphs ? paragraphs_ : keep_; }

    // The byte a unit encodes to, "?" when the table has none.
    char Encode(char16_t c) const { return pages_[pageOf_[c >> 8]][c & 0xFF]; }

private:
    // Enough for every table: the generator checks that none holds
    // characters from more than kMaxPages - 2 blocks of 256, which leaves
    // room for the all-"?" page and the escapes' page.
    static constexpr std::size_t kMaxPages = 12;
    using Page = std::array<char, 256>;

    // Fills pageOf_ and pages_ so that Encode() finds every unit's byte.
    // Page 0 is the shared all-"?" page.
    void BuildReverse()
    {
        pageOf_.fill(0);
        for (Page& page : pages_)
            page.fill('?');
        for (unsigned byte = 0; byte <= 0xFF; ++byte) {
            const char16_t c = keep_[byte];
            PageOf(c)[c & 0xFF] = static_cast<char>(byte);
            // The escape gives back its byte whether or not the table assigns it.
            if (byte >= 0x80)
                PageOf(Escape(static_cast<unsigned char>(byte)))[byte] = static_cast<char>(byte);
        }
    }

    // The page of units with the high byte of `c`, taken on first use.
    Page& PageOf(char16_t c)
    {
        unsigned char& index = pageOf_[c >> 8];
        if (index == 0) {
            if (pagesUsed_ == kMaxPages)
                throw std::length_error("code page table needs more than kMaxPages pages");
            index = static_cast<unsigned char>(pagesUsed_++);
        }
        return pages_[index];
    }

    char16_t keep_[256];                      // by byte; escapes for unassigned ones
    char16_t paragraphs_[256];                // the same with CR and LF as the break unit
    std::array<unsigned char, 256> pageOf_;   // by a unit's high byte: index into pages_
    std::array<Page, kMaxPages> pages_;       // by a unit's low byte: the byte it encodes to
    std::size_t pagesUsed_ = 1;
};

// The conversion steps. Lookups bound their speed, so SSE2 is all they use.
struct SingleByteCodec {
    const SingleByteTables& tables;

    // Converts in[0, 16); in Paragraphs mode the LF of a CR LF gives no
    // unit (the CR gives the break). Returns the bytes taken: 16, or when
    // writing in Paragraphs mode, those up to and with the first such LF.
    template <bool kParagraphs, class Out>
    std::size_t DecodeBlock(const unsigned char* in, Out& out, Carry& carry) const
    {
#if defined(LISTOK_CODEPAGE_SIMD)
        unsigned crLf = 0;  // the LF of each CR LF
        if constexpr (kParagraphs) {
            const __m128i v = Load(in);
            const unsigned cr = BytesEqual(v, '\r');
            crLf = BytesEqual(v, '\n') & ((cr << 1) | carry.cr);
            carry.cr = cr >> 15;
        }
        if constexpr (!Out::kWrite) {
            out.at += 16 - Popcount16(crLf);
            return 16;
        }
        const char16_t* decoding = tables.Decoding(kParagraphs);
        char16_t* to = out.Here();
        for (unsigned k = 0; k < 16; ++k)
            to[k] = decoding[in[k]];
        if (crLf == 0) {
            out.at += 16;
            return 16;
        }
        // Stopping after the LF leaves its slot to the next block, which
        // costs less than closing the gap.
        carry.cr = 0;
        out.at += Limit(crLf);
        return Limit(crLf) + 1;
#else
        return PlainDecodeBlock<kParagraphs>(in, out, carry);
#endif
    }

    // Converts the leading units of in[0, 16) up to a high surrogate (a
    // pair is one "?" for two units) and, in Paragraphs mode, up to a CR or
    // LF (the item path makes each break CR LF). Returns the units taken, 0
    // when the first needs the item path.
    template <bool kParagraphs, class Out>
    std::size_t EncodeBlock(const char16_t* in, Out& out) const
    {
#if defined(LISTOK_CODEPAGE_SIMD)
        const __m128i a = Load(in);
        const __m128i b = Load(in + 8);
        unsigned stops = UnitsMatching(a, b, 0x03FF, 0xD800);
        if constexpr (kParagraphs)
            stops |= UnitsMatching(a, b, 0, '\r') | UnitsMatching(a, b, 0, '\n');
        if (stops == 0) {
            EmitBytes(in, a, b, 16, out);
            return 16;
        }
        if ((stops & 1) != 0)
            return 0;
        const unsigned limit = Limit(stops);
        EmitBytes(in, a, b, limit, out);
        return limit;
#else
        return PlainEncodeBlock<kParagraphs>(in, out);
#endif
    }

    // Decodes the byte at in[0] (>= 0x80); returns 1.
    template <bool kParagraphs, class Out>
    std::size_t DecodeHigh(const unsigned char* in, std::size_t, Out& out) const
    {
        out.Put(tables.Decoding(false)[in[0]]);
        return 1;
    }

    // Encodes the character at in[0] (>= U+0080); returns the units taken.
    template <class Out>
    std::size_t EncodeHigh(const char16_t* in, std::size_t n, Out& out) const
    {
        if (IsHighSurrogate(in[0]) && n >= 2 && IsLowSurrogate(in[1])) {
            out.Put('?');  // one character, and no table holds one beyond U+FFFF
            return 2;
        }
        out.Put(tables.Encode(in[0]));
        return 1;
    }

private:
#if defined(LISTOK_CODEPAGE_SIMD)
    // Writes (or counts) the bytes of the first `count` units of in (a and b
    // loaded), one byte each.
    template <class Out>
    void EmitBytes(const char16_t* in, __m128i a, __m128i b, unsigned count, Out& out) const
    {
        if constexpr (Out::kWrite) {
            // ASCII as it is, then the rest (a few letters) looked up.
            char* to = out.Here();
            Store(to, _mm_packus_epi16(a, b));
            for (unsigned wide = UnitsAtOrAbove(a, b, 0x80); wide != 0; wide &= wide - 1) {
                const unsigned k = static_cast<unsigned>(__builtin_ctz(wide));
                to[k] = tables.Encode(in[k]);
            }
        }
        out.at += count;
    }
#endif
};

class SingleByte final : public CodePage {
public:
    using CodePage::Decode;
    using CodePage::Encode;

    explicit SingleByte(const SingleByteTable& table) : name_(table.name), tables_(table) {}

    std::string_view Name() const override { return name_; }
    bool IsLeadByte(unsigned char) const override { return false; }

    std::size_t DecodedLength(std::string_view bytes, LineBreaks breaks) const override
    {
        // One unit per byte unless breaks are joined.
        if (breaks == LineBreaks::Keep)
            return bytes.size();
        return RunDecode<false>(bytes, nullptr, breaks, SingleByteCodec{tables_});
    }

    void Decode(std::string_view bytes, char16_t* out, LineBreaks breaks) const override
    {
        RunDecode<true>(bytes, out, breaks, SingleByteCodec{tables_});
    }

    std::size_t EncodedLength(std::u16string_view text, LineBreaks breaks) const override
    {
        return RunEncode<false>(text, nullptr, breaks, SingleByteCodec{tables_});
    }

    void Encode(std::u16string_view text, char* out, LineBreaks breaks) const override
    {
        RunEncode<true>(text, out, breaks, SingleByteCodec{tables_});
    }

private:
    std::string_view name_;
    SingleByteTables tables_;
};

}  // namespace

const CodePage& SingleByteInstance(std::size_t table)
{
    static const std::vector<SingleByte> pages = [] {
        std::vector<SingleByte> made;
        made.reserve(kSingleByteTableCount);
        for (std::size_t i = 0; i < kSingleByteTableCount; ++i)
            made.emplace_back(kSingleByteTables[i]);
        return made;
    }();
    return pages[table];
}

}  // namespace codepage_detail

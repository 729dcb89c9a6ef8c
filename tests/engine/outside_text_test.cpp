// Text crossing the store's edge, held against the code page's own
// whole-text conversion: text from outside made into pieces slice by slice
// must give the bytes one call of Encode gives, whatever sits where a slice
// ends; the store's bytes written for other programs must be the bytes
// decoding them and encoding the result gives (with Qt's '?' for an escape).

#include "engine/outside_text.h"
#include "engine/text_store.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

constexpr char16_t Nul = u'\0';
// Where the slices of a long text end: the tests put every kind of break
// and character astride these, whatever the slice size is, up to 256 KiB.
constexpr std::size_t Edges[] = {1u << 12, 1u << 13, 1u << 14, 1u << 15, 1u << 16, 1u << 17, 1u << 18};

// The whole-text conversion, the reference: cut at the first NUL, then one
// Encode in Paragraphs mode.
std::string Reference(const CodePage& codePage, std::u16string_view text)
{
    return codePage.Encode(text.substr(0, text.find(Nul)), LineBreaks::Paragraphs);
}

// Checks the pieces against the reference and that a store takes them as
// they are (a piece that ended between CR and LF would be refused there,
// or make two breaks of one).
void ExpectLikeReference(const CodePage& codePage, std::u16string_view text)
{
    const TextSnapshot pieces = StoreBytesOfText(codePage, text);
    const std::string expected = Reference(codePage, text);
    ASSERT_EQ(pieces.Size(), expected.size());
    ASSERT_TRUE(pieces == expected);
    for (const std::string_view piece : pieces.Pieces())
        ASSERT_NE(piece.back(), '\r') << "a piece ends between CR and LF";
    TextStore store(codePage);
    store.Replace(0, 0, pieces);
    ASSERT_EQ(store.Snapshot().ToString(), expected);
}

const CodePage& Windows1251()
{
    return *FindCodePage("windows-1251");
}

} // namespace

TEST(StoreBytesOfText, ShortTextsAsTheCodePageWritesThem)
{
    const struct {
        const char* name;
        std::u16string text;
        std::string utf8, windows1251;
    } cases[] = {
        {"empty", u"", "", ""},
        {"every kind of break", u"a\rb\nc\r\nd\n\re", "a\r\nb\r\nc\r\nd\r\n\r\ne", "a\r\nb\r\nc\r\nd\r\n\r\ne"},
        {"breaks only", u"\r\r\n\n\r", "\r\n\r\n\r\n\r\n", "\r\n\r\n\r\n\r\n"},
        {"NUL cuts", std::u16string(u"ab\0cd\0e", 7), "ab", "ab"},
        {"NUL first", std::u16string(u"\0abc", 4), "", ""},
        {"separators are characters", u"a\u2028b\u2029c", "a\xE2\x80\xA8" "b\xE2\x80\xA9" "c", "a?b?c"},
        {"Cyrillic", u"\u044F\u0401", "\xD1\x8F\xD0\x81", "\xFF\xA8"},
        {"what windows-1251 lacks", u"\u4E2D\U0001F600\u00E9", "\xE4\xB8\xAD\xF0\x9F\x98\x80\xC3\xA9", "???"},
        {"replacement character", u"\uFFFD", "\xEF\xBF\xBD", "?"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(StoreBytesOfText(Utf8CodePage(), c.text) == c.utf8);
        EXPECT_TRUE(StoreBytesOfText(Windows1251(), c.text) == c.windows1251);
    }
}

// Each form a slice must not split, put at every position around every
// place a slice may end.
TEST(StoreBytesOfText, NothingIsSplitWhereASliceEnds)
{
    const std::u16string forms[] = {u"\r\n", u"\r", u"\n", u"\n\r", u"\r\r", u"\U0001F600", u"\u044F",
                                    u"\u2028", std::u16string(1, char16_t{0xDC85}), u"\r\U0001F600",
                                    std::u16string(1, char16_t{0xD800}) + u"\U0001F600"};
    for (const CodePage* codePage : {&Utf8CodePage(), &Windows1251()}) {
        for (const std::u16string& form : forms) {
            for (const std::size_t edge : Edges) {
                for (std::size_t at = edge - 2; at <= edge + 1; ++at) {
                    SCOPED_TRACE(::testing::Message() << codePage->Name() << ", form of " << form.size()
                                                      << " units at " << at);
                    std::u16string text(edge + 100, u'x');
                    text.replace(at, form.size(), form);
                    ExpectLikeReference(*codePage, text);
                }
            }
        }
    }
}

TEST(StoreBytesOfText, ANulBeyondTheFirstSliceCutsThere)
{
    for (const std::size_t at : {std::size_t{70000}, std::size_t{65536}, std::size_t{200001}}) {
        std::u16string text(300000, u'\u044F');
        text[at] = Nul;
        text[at + 7] = Nul;
        const TextSnapshot pieces = StoreBytesOfText(Utf8CodePage(), text);
        EXPECT_EQ(pieces.Size(), 2 * at) << at;
        ExpectLikeReference(Utf8CodePage(), text);
    }
}

// Random long texts of what makes slicing hard: breaks of every kind,
// characters of one to four bytes, lone surrogates, separators, now and
// then a NUL.
TEST(StoreBytesOfText, RandomTextsGiveTheReferenceBytes)
{
    const std::u16string alphabet[] = {u"a", u" ", u"\r", u"\n", u"\r\n", u"\u044F", u"\u4E2D",
                                       u"\U0001F600", u"\u2029", std::u16string(1, char16_t{0xD800}),
                                       std::u16string(1, char16_t{0xDCFF}), u"\uFDD0"};
    std::mt19937 random(7);
    for (int round = 0; round < 12; ++round) {
        std::u16string text;
        const std::size_t length = std::uniform_int_distribution<std::size_t>(1, 300000)(random);
        while (text.size() < length)
            text += alphabet[random() % std::size(alphabet)];
        if (round % 4 == 3)
            text[random() % text.size()] = Nul;
        SCOPED_TRACE(::testing::Message() << "round " << round << ", " << text.size() << " units");
        ExpectLikeReference(Utf8CodePage(), text);
        ExpectLikeReference(Windows1251(), text);
    }
}

// ---- UTF-8 from another program ----

namespace {

// The reference: the text Qt's decoder makes of the bytes (the code page's
// lossless decoding with U+FFFD in place of each escaped byte), then the
// text's own road into the store.
std::string Utf8Reference(std::string_view utf8)
{
    std::u16string text = Utf8CodePage().Decode(utf8, LineBreaks::Keep);
    for (char16_t& unit : text)
        if (unit >= 0xDC80 && unit <= 0xDCFF)
            unit = u'\uFFFD';
    return StoreBytesOfText(Utf8CodePage(), text).ToString();
}

void ExpectUtf8LikeReference(std::string_view utf8)
{
    const TextSnapshot pieces = StoreBytesOfUtf8(utf8);
    const std::string expected = Utf8Reference(utf8);
    ASSERT_EQ(pieces.Size(), expected.size());
    ASSERT_TRUE(pieces == expected);
    TextStore store(Utf8CodePage());
    store.Replace(0, 0, pieces);
    ASSERT_EQ(store.Snapshot().ToString(), expected);
}

} // namespace

TEST(StoreBytesOfUtf8, BreaksNulAndWhatIsNotWellFormed)
{
    const std::string replacement = "\xEF\xBF\xBD";
    const struct {
        const char* name;
        std::string in, out;
    } cases[] = {
        {"every kind of break", "a\rb\nc\r\nd\n\re", "a\r\nb\r\nc\r\nd\r\n\r\ne"},
        {"NUL ends it", std::string("ab\0c\xFF", 5), "ab"},
        {"characters of two to four bytes", "\xD1\x8F\xE4\xB8\xAD\xF0\x9F\x98\x80", "\xD1\x8F\xE4\xB8\xAD\xF0\x9F\x98\x80"},
        {"separators and frame marks are characters", "\xE2\x80\xA8\xEF\xB7\x90", "\xE2\x80\xA8\xEF\xB7\x90"},
        {"a stray byte", "a\xFF" "b", "a" + replacement + "b"},
        {"a character cut short", "\xE4\xB8", replacement + replacement},
        {"a lead without its tail", "\xD1" "a", replacement + "a"},
        {"overlong", "\xC0\x80", replacement + replacement},
        {"a surrogate", "\xED\xA0\x80", replacement + replacement + replacement},
        {"past U+10FFFF", "\xF4\x90\x80\x80", replacement + replacement + replacement + replacement},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(StoreBytesOfUtf8(c.in) == c.out);
        EXPECT_EQ(Utf8Reference(c.in), c.out);
    }
}

TEST(StoreBytesOfUtf8, NothingIsSplitWhereASliceEnds)
{
    const std::string forms[] = {"\r\n", "\r", "\n", "\n\r", "\xF0\x9F\x98\x80", "\xD1\x8F", "\xE4\xB8\xAD",
                                 "\xE4\xB8", "\x80\x80\x80\x80\x80", "\xFF"};
    for (const std::string& form : forms) {
        for (const std::size_t edge : Edges) {
            for (std::size_t at = edge - 4; at <= edge + 1; ++at) {
                SCOPED_TRACE(::testing::Message() << "form of " << form.size() << " bytes at " << at);
                std::string utf8(edge + 100, 'x');
                utf8.replace(at, form.size(), form);
                ExpectUtf8LikeReference(utf8);
            }
        }
    }
}

TEST(StoreBytesOfUtf8, RandomBytesGiveWhatTheirTextGives)
{
    const std::string alphabet[] = {"a", " ", "\r", "\n", "\r\n", "\xD1\x8F", "\xE4\xB8\xAD", "\xF0\x9F\x98\x80",
                                    "\xE2\x80\xA9", "\xEF\xB7\x90", "\x80", "\xFF", "\xC3", "\xE4\xB8",
                                    "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xC0\xAF"};
    std::mt19937 random(13);
    for (int round = 0; round < 12; ++round) {
        std::string utf8;
        const std::size_t length = std::uniform_int_distribution<std::size_t>(1, 700000)(random);
        while (utf8.size() < length)
            utf8 += alphabet[random() % std::size(alphabet)];
        if (round % 4 == 3)
            utf8[random() % utf8.size()] = '\0';
        SCOPED_TRACE(::testing::Message() << "round " << round << ", " << utf8.size() << " bytes");
        ExpectUtf8LikeReference(utf8);
    }
}

// ---- the store's bytes for other programs ----

namespace {

// The reference: decode the pieces as the text area shows them, then encode
// in UTF-8 with '?' for every unit that is no character of its own (a lone
// surrogate, which every escape is), as Qt's encoder does.
std::string DecodedAndEncoded(const std::vector<std::string_view>& pieces)
{
    std::u16string text;
    for (const std::string_view piece : pieces)
        text += Utf8CodePage().Decode(piece, LineBreaks::Paragraphs);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        const bool high = unit >= 0xD800 && unit <= 0xDBFF;
        if (high && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF)
            ++i;
        else if (unit >= 0xD800 && unit <= 0xDFFF)
            text[i] = u'?';
    }
    return Utf8CodePage().Encode(text, LineBreaks::Keep);
}

std::string ForOtherPrograms(const std::vector<std::string_view>& pieces)
{
    std::string out(Utf8ForOtherProgramsCapacity(pieces), '\0');
    out.resize(Utf8ForOtherPrograms(pieces, out.data()));
    return out;
}

} // namespace

TEST(Utf8ForOtherPrograms, LineBreaksAndEscapes)
{
    const struct {
        const char* name;
        std::string bytes, out;
    } cases[] = {
        {"empty", "", ""},
        {"breaks", "a\r\nb\r\n\r\n", "a\nb\n\n"},
        {"characters of two to four bytes", "\xD1\x8F\xE4\xB8\xAD\xF0\x9F\x98\x80", "\xD1\x8F\xE4\xB8\xAD\xF0\x9F\x98\x80"},
        {"separators", "\xE2\x80\xA8\xE2\x80\xA9", "\xE2\x80\xA8\xE2\x80\xA9"},
        {"malformed bytes", "a\xFF" "b\xC3", "a?b?"},
        {"a lead without its tail", "\xD1" "a\xE4\xB8" "b", "?a??b"},
        {"overlong and surrogate forms", "\xC0\x80\xED\xA0\x80", "?????"},
        {"frame marks the text area escapes", "\xEF\xB7\x90\xEF\xB7\xAF\xEF\xB7\xB0", "??????\xEF\xB7\xB0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::string_view> pieces{c.bytes};
        EXPECT_EQ(ForOtherPrograms(pieces), c.out);
        EXPECT_EQ(ForOtherPrograms(pieces), DecodedAndEncoded(pieces));
    }
}

// Random bytes of a UTF-8 store, cut into pieces where a store may cut
// them, through the vector loop's every position.
TEST(Utf8ForOtherPrograms, RandomStoreBytesGiveTheReferenceBytes)
{
    const std::string alphabet[] = {"a", " ", "\r\n", "\xD1\x8F", "\xE4\xB8\xAD", "\xF0\x9F\x98\x80",
                                    "\xE2\x80\xA9", "\xEF\xB7\x90", "\x80", "\xFF", "\xC3", "\xED\xA0\x80",
                                    "\xF4\x90\x80\x80"};
    std::mt19937 random(11);
    for (int round = 0; round < 40; ++round) {
        std::string bytes;
        const std::size_t length = std::uniform_int_distribution<std::size_t>(0, 5000)(random);
        while (bytes.size() < length)
            bytes += alphabet[random() % std::size(alphabet)];
        TextStore store(Utf8CodePage());
        store.Adopt(std::string(bytes));
        const std::vector<std::string_view> pieces = store.Snapshot().Pieces();
        SCOPED_TRACE(::testing::Message() << "round " << round << ", " << bytes.size() << " bytes in "
                                          << pieces.size() << " pieces");
        EXPECT_EQ(ForOtherPrograms(pieces), DecodedAndEncoded(pieces));
    }
}

// Tests for the code pages themselves: the tables' contents both ways, the
// names, and the rule that picks the system code page from the locale.

#include "vcl/code_page_checks.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

namespace {

using namespace codepage_test;

// ---------------------------------------------------------------- tables

TEST(Tables, EveryByteRoundTripsAlone)
{
    for (const std::string& name : kAllNames) {
        const CodePage& page = Page(name);
        for (int value = 0; value < 256; ++value) {
            const std::string byte(1, static_cast<char>(value));
            // No listed page has lead bytes: each byte stands alone.
            EXPECT_FALSE(page.IsLeadByte(static_cast<unsigned char>(value)));
            EXPECT_TRUE(RoundTrips(page, byte, kKeep));
            // A lone CR or LF is held to round-trip only under Keep.
            if (value != '\r' && value != '\n') {
                EXPECT_TRUE(RoundTrips(page, byte, kParagraphs));
            }
        }
        // HasFailure sees every failure so far in this test, so the loop stops after the first
        // page that fails.
        if (::testing::Test::HasFailure())
            return;  // one code page's report is enough to read
    }
}

// Every BMP character and every escape encodes to the byte that decodes to
// it, anything else to "?", so the reverse tables cannot disagree with the
// forward ones.
TEST(Tables, EncodingIsTheInverseOfDecoding)
{
    // Every unit from U+0080 to U+FFFF except the high surrogates D800–DBFF; the low surrogates
    // stay, so the escape units DC80–DCFF are in the text too.
    std::u16string everything;
    for (char32_t c = 0x80; c <= 0xFFFF; ++c)
        if (c < 0xD800 || c > 0xDBFF)
            everything += static_cast<char16_t>(c);
    for (const std::string& name : kAllNames) {
        if (name == "UTF-8")
            continue;
        const CodePage& page = Page(name);
        // byUnit maps every 16-bit unit to the byte it must encode to, "?" unless a byte of the
        // page decodes to it.
        std::string byUnit(0x10000, '?');
        for (int value = 0x80; value < 0x100; ++value) {
            // For example, windows-1251 byte 0xC0 decodes to 0x0410, so byUnit[0x0410] becomes
            // 0xC0.
            const std::u16string unit = DecodeChecked(page, std::string(1, static_cast<char>(value)), kKeep);
            ASSERT_EQ(unit.size(), 1u);
            byUnit[unit[0]] = static_cast<char>(value);
            // The escape unit DC00 plus the byte encodes back to that byte whether or not the byte
            // is assigned, e.g. DC98 to 0x98.
            byUnit[0xDC00 + value] = static_cast<char>(value);
        }
        std::string expected;
        // One expected byte per unit, in the order of everything, so the encoded length must equal
        // the unit count.
        for (const char16_t c : everything)
            expected += byUnit[c];
        EXPECT_TRUE(Same(EncodeChecked(page, everything, kKeep), expected)) << name;
    }
}

// One row of the table below: a page's name, a byte, and the unit it must decode to.
struct KnownByte {
    const char* page;
    unsigned char byte;
    char16_t unit;
};

TEST(Tables, KnownBytesDecodeRight)
{
    // Units DC80–DCFF stand for unassigned bytes, as windows-1251 0x98 gives DC98.
    const KnownByte cases[] = {
        {"windows-1251", 0xC0, 0x0410}, {"windows-1251", 0xFF, 0x044F}, {"windows-1251", 0xA0, 0x00A0},
        {"windows-1251", 0xA8, 0x0401}, {"windows-1251", 0xB9, 0x2116}, {"windows-1251", 0x88, 0x20AC},
        {"windows-1251", 0x98, 0xDC98},  // unassigned
        {"windows-1252", 0x80, 0x20AC}, {"windows-1252", 0x81, 0xDC81}, {"windows-1252", 0xE9, 0x00E9},
        {"windows-1250", 0x8A, 0x0160}, {"windows-1253", 0xC1, 0x0391}, {"windows-1253", 0xAA, 0xDCAA},
        {"windows-1255", 0xE0, 0x05D0}, {"windows-1256", 0xC7, 0x0627},
        {"KOI8-R", 0xC1, 0x0430}, {"KOI8-R", 0xE1, 0x0410}, {"KOI8-R", 0xA3, 0x0451},
        {"KOI8-U", 0xA4, 0x0454}, {"IBM866", 0x80, 0x0410}, {"IBM866", 0xF0, 0x0401},
        {"ISO-8859-1", 0xE9, 0x00E9}, {"ISO-8859-1", 0x80, 0x0080}, {"ISO-8859-5", 0xB0, 0x0410},
        {"ISO-8859-15", 0xA4, 0x20AC}, {"ISO-8859-7", 0xAE, 0xDCAE}, {"ISO-8859-11", 0xA1, 0x0E01},
        {"x-mac-cyrillic", 0x80, 0x0410}, {"x-mac-cyrillic", 0xFF, 0x20AC},
    };
    for (const KnownByte& c : cases) {
        SCOPED_TRACE(std::string(c.page) + " byte " + Hex(std::string(1, static_cast<char>(c.byte))));
        const std::string byte(1, static_cast<char>(c.byte));
        EXPECT_TRUE(Same(DecodeChecked(Page(c.page), byte, kKeep), std::u16string(1, c.unit)));
        // Escape units are checked one way here; their encoding is covered by
        // EncodingIsTheInverseOfDecoding.
        if (c.unit < 0xDC80 || c.unit > 0xDCFF) {
            EXPECT_TRUE(Same(EncodeChecked(Page(c.page), std::u16string(1, c.unit), kKeep), byte));
        }
    }
}

// ---------------------------------------------------------------- names and locale

TEST(FindCodePage, MatchesNamesIgnoringCaseDashesAndUnderscores)
{
    // Each spelling with the name its page shows.
    const std::pair<const char*, const char*> found[] = {
        {"utf8", "UTF-8"},           {"UTF-8", "UTF-8"},           {"Utf_8", "UTF-8"},
        {"CP1251", "windows-1251"},  {"WINDOWS-1251", "windows-1251"}, {"win1251", "windows-1251"},
        {"cp1250", "windows-1250"},  {"koi8r", "KOI8-R"},           {"KOI8-U", "KOI8-U"},
        {"ISO8859-5", "ISO-8859-5"}, {"iso_8859_5", "ISO-8859-5"},  {"ISO-8859-15", "ISO-8859-15"},
        {"iso88591", "ISO-8859-1"},  {"latin1", "ISO-8859-1"},      {"cp866", "IBM866"},
        {"MAC-CYRILLIC", "x-mac-cyrillic"},
    };
    for (const auto& [spelling, name] : found) {
        const CodePage* page = FindCodePage(spelling);
        ASSERT_NE(page, nullptr) << spelling;
        EXPECT_EQ(page->Name(), name) << spelling;
    }
    // Near misses must fail too: a trailing space, a number cut short, an empty name.
    for (const char* unknown : {"", "GBK", "Shift_JIS", "BIG5", "EUC-JP", "ANSI_X3.4-1968", "ISO-8859-12",
                                "iso8859", "cp125", "utf", "utf8 ", "UTF-16"})
        EXPECT_EQ(FindCodePage(unknown), nullptr) << unknown;
    // Looking up a page by its own shown name gives the same object back.
    for (const std::string& name : kAllNames)
        EXPECT_EQ(&Page(name), FindCodePage(Page(name).Name())) << name;
}

// A null field is a failed setlocale, no codeset, or an unset name, as the trace below spells out.
struct LocaleCase {
    const char* setlocaleResult;
    const char* codeset;
    const char* envLocaleName;
    const char* expected;
};

TEST(CodePageForLocale, FollowsTheLocaleAndFallsBackToWindows1251)
{
    // While setlocale succeeds only the codeset counts, and an unknown or missing one gives
    // windows-1251; when it fails the name's part after the dot, up to any "@", decides, so
    // "uk_UA.KOI8-U@euro" gives KOI8-U and a codeset passed alongside is ignored.
    const LocaleCase cases[] = {
        // Installed: the codeset decides and the name is not read.
        {"C", "ANSI_X3.4-1968", nullptr, "windows-1251"},
        {"C", "ANSI_X3.4-1968", "ru_RU.UTF-8", "windows-1251"},
        {"C.UTF-8", "UTF-8", "C.UTF-8", "UTF-8"},
        {"ru_RU.KOI8-R", "KOI8-R", "ru_RU.UTF-8", "KOI8-R"},
        {"uk_UA.koi8u", "KOI8-U", nullptr, "KOI8-U"},
        {"ru_RU.CP1251", "CP1251", nullptr, "windows-1251"},
        {"ru_RU.ISO-8859-5", "ISO-8859-5", nullptr, "ISO-8859-5"},
        {"zh_CN.GBK", "GBK", nullptr, "windows-1251"},
        {"ja_JP.EUC-JP", "EUC-JP", nullptr, "windows-1251"},
        {"C", nullptr, "ru_RU.UTF-8", "windows-1251"},
        // Not installed: the name's codeset decides.
        {nullptr, nullptr, "ru_RU.UTF-8", "UTF-8"},
        {nullptr, "UTF-8", "ru_RU.koi8r", "KOI8-R"},
        {nullptr, nullptr, "uk_UA.KOI8-U@euro", "KOI8-U"},
        {nullptr, nullptr, "sr_RS.ISO-8859-5@cyrillic", "ISO-8859-5"},
        {nullptr, nullptr, "ru_RU.CP1251@x", "windows-1251"},
        {nullptr, nullptr, "ru_RU", "windows-1251"},
        {nullptr, nullptr, "ru_RU.", "windows-1251"},
        {nullptr, nullptr, "zh_CN.GBK", "windows-1251"},
        {nullptr, nullptr, "", "windows-1251"},
        {nullptr, nullptr, nullptr, "windows-1251"},
    };
    for (const LocaleCase& c : cases) {
        // The trace names the case, so a failing row can be told from the others.
        SCOPED_TRACE(std::string(c.setlocaleResult ? c.setlocaleResult : "(failed)") + " / "
                     + (c.codeset ? c.codeset : "(none)") + " / "
                     + (c.envLocaleName ? c.envLocaleName : "(unset)"));
        // Name() is compared, so the result must be a listed page even for the fallback.
        EXPECT_EQ(CodePageForLocale(c.setlocaleResult, c.codeset, c.envLocaleName).Name(), c.expected);
    }
}

}  // namespace

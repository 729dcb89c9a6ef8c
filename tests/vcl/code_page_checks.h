#pragma once
// Checks shared by the code page tests. Every conversion goes through
// DecodeChecked / EncodeChecked, which hold the length functions to what the
// conversion really writes.

#include "vcl/code_page.h"
// Only for AllowSsse3, which lets the tests reach the paths for processors
// without SSSE3 on one that has it.
#include "vcl/code_page_simd.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace codepage_test {

inline constexpr LineBreaks kKeep = LineBreaks::Keep;
inline constexpr LineBreaks kParagraphs = LineBreaks::Paragraphs;

// Every code page we have, by the name it shows.
inline const std::vector<std::string> kAllNames = {
    "UTF-8",        "windows-1250", "windows-1251", "windows-1252", "windows-1253",
    "windows-1254", "windows-1255", "windows-1256", "windows-1257", "windows-1258",
    "IBM866",       "KOI8-R",       "KOI8-U",       "ISO-8859-1",   "ISO-8859-2",
    "ISO-8859-3",   "ISO-8859-4",   "ISO-8859-5",   "ISO-8859-6",   "ISO-8859-7",
    "ISO-8859-8",   "ISO-8859-9",   "ISO-8859-10",  "ISO-8859-11",  "ISO-8859-13",
    "ISO-8859-14",  "ISO-8859-15",  "ISO-8859-16",  "x-mac-cyrillic",
};

// Runs `body` once per set of vector instructions the conversions choose
// from on this machine: with SSSE3 where the processor has it, and without.
template <class Body>
void ForEachInstructionSet(Body body)
{
#if defined(LISTOK_CODEPAGE_SIMD)
    for (const bool ssse3 : {true, false}) {
        SCOPED_TRACE(ssse3 ? "SSSE3 allowed" : "SSE2 only");
        codepage_detail::AllowSsse3(ssse3);
        body();
    }
    codepage_detail::AllowSsse3(true);
#else
    body();
#endif
}

// Units as hex, so that a failure shows surrogates and escapes plainly.
inline std::string Hex(std::u16string_view units)
{
    std::string text;
    char cell[8];
    for (const char16_t unit : units) {
        std::snprintf(cell, sizeof cell, "%04X ", static_cast<unsigned>(unit));
        text += cell;
    }
    return text;
}

// Bytes as hex.
inline std::string Hex(std::string_view bytes)
{
    std::string text;
    char cell[8];
    for (const char byte : bytes) {
        std::snprintf(cell, sizeof cell, "%02X ", static_cast<unsigned char>(byte));
        text += cell;
    }
    return text;
}

// Equality that shows both sides as hex when it fails.
template <class View>
::testing::AssertionResult SameView(View got, View expected)
{
    if (got == expected)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got:  " << Hex(got) << "\nwant: " << Hex(expected);
}

inline ::testing::AssertionResult Same(std::u16string_view got, std::u16string_view expected)
{
    return SameView(got, expected);
}

inline ::testing::AssertionResult Same(std::string_view got, std::string_view expected)
{
    return SameView(got, expected);
}

inline std::string ModeName(LineBreaks breaks)
{
    return breaks == kKeep ? "Keep" : "Paragraphs";
}

inline const CodePage& Page(std::string_view name)
{
    const CodePage* page = FindCodePage(name);
    if (page == nullptr)
        throw std::runtime_error("no code page " + std::string(name));
    return *page;
}

inline constexpr std::size_t kGuard = 4;

// Decodes into buffers prefilled two ways and checks that exactly
// DecodedLength units were written: all of them and none past them. The
// string-returning overload must agree.
inline std::u16string DecodeChecked(const CodePage& page, std::string_view bytes, LineBreaks breaks)
{
    const std::size_t length = page.DecodedLength(bytes, breaks);
    std::u16string zeros(length + kGuard, u'\0');
    std::u16string ones(length + kGuard, u'\xFFFF');
    page.Decode(bytes, zeros.data(), breaks);
    page.Decode(bytes, ones.data(), breaks);
    EXPECT_TRUE(Same(zeros.substr(0, length), ones.substr(0, length))) << "units left unwritten";
    EXPECT_EQ(zeros.substr(length), std::u16string(kGuard, u'\0')) << "written past the length";
    EXPECT_EQ(ones.substr(length), std::u16string(kGuard, u'\xFFFF')) << "written past the length";
    zeros.resize(length);
    EXPECT_TRUE(Same(page.Decode(bytes, breaks), zeros));
    return zeros;
}

// The same for encoding.
inline std::string EncodeChecked(const CodePage& page, std::u16string_view text, LineBreaks breaks)
{
    const std::size_t length = page.EncodedLength(text, breaks);
    std::string zeros(length + kGuard, '\0');
    std::string ones(length + kGuard, '\xFF');
    page.Encode(text, zeros.data(), breaks);
    page.Encode(text, ones.data(), breaks);
    EXPECT_TRUE(Same(zeros.substr(0, length), ones.substr(0, length))) << "bytes left unwritten";
    EXPECT_EQ(zeros.substr(length), std::string(kGuard, '\0')) << "written past the length";
    EXPECT_EQ(ones.substr(length), std::string(kGuard, '\xFF')) << "written past the length";
    zeros.resize(length);
    EXPECT_TRUE(Same(page.Encode(text, breaks), zeros));
    return zeros;
}

// True when decoding and encoding again gives `bytes` back (and says what
// came back otherwise).
inline ::testing::AssertionResult RoundTrips(const CodePage& page, std::string_view bytes, LineBreaks breaks)
{
    const std::u16string text = DecodeChecked(page, bytes, breaks);
    const std::string back = EncodeChecked(page, text, breaks);
    if (back == bytes)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << page.Name() << " " << ModeName(breaks) << ": " << Hex(bytes)
                                         << "-> " << Hex(text) << "-> " << Hex(back);
}

}  // namespace codepage_test

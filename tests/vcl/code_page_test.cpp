// Tests for converting between bytes and text: decoding and encoding in
// both line-break modes, at every offset of the fast paths, and the lossless
// round trip.

#include "vcl/code_page_checks.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

using namespace codepage_test;

// ---------------------------------------------------------------- UTF-8

struct DecodeCase {
    // Label passed to SCOPED_TRACE, so a failing expectation names its case.
    const char* what;
    // Input bytes, decoded in Keep mode.
    std::string bytes;
    std::u16string units;
};

// Shortest-form sequences up to U+10FFFF are expected to decode normally. Every byte that is not
// part of one is expected as U+DC00 plus the byte value. For example, stray 0x80 gives U+DC80 and
// the overlong C0 AF gives U+DCC0 U+DCAF.
TEST(Utf8Decode, WellFormedAndMalformedSequences)
{
    using namespace std::string_literals;
    // Only the NUL case uses the s suffix: a plain literal turned into std::string stops at the
    // first NUL, and "a\0b"s keeps all three bytes. Literals are split where a hex escape is
    // followed by a letter, because "\xBFb" would read as one escape. In "bad lead then a valid
    // sequence", the second C3 is no continuation byte, so only the first lead is escaped and C3
    // A9 then decodes to U+00E9.
    const DecodeCase cases[] = {
        {"ASCII with NUL", "a\0b"s, u"a\0b"s},
        {"2-byte bounds", "\xC2\x80\xDF\xBF", u"\x0080\x07FF"},
        {"3-byte bounds", "\xE0\xA0\x80\xEF\xBF\xBF", u"\x0800\xFFFF"},
        {"3-byte around surrogates", "\xED\x9F\xBF\xEE\x80\x80", u"\xD7FF\xE000"},
        {"4-byte bounds", "\xF0\x90\x80\x80\xF4\x8F\xBF\xBF", u"\xD800\xDC00\xDBFF\xDFFF"},
        {"Cyrillic", "\xD0\x9F\xD1\x80\xD0\xB8", u"\x041F\x0440\x0438"},
        {"stray continuation bytes", "a\x80\xBF" "b", u"a\xDC80\xDCBF" u"b"},
        {"C0 and C1 leads (overlong 2-byte)", "\xC0\xAF\xC1\xBF", u"\xDCC0\xDCAF\xDCC1\xDCBF"},
        {"overlong 3-byte", "\xE0\x80\xAF", u"\xDCE0\xDC80\xDCAF"},
        {"overlong 4-byte", "\xF0\x8F\xBF\xBF", u"\xDCF0\xDC8F\xDCBF\xDCBF"},
        {"encoded surrogates", "\xED\xA0\x80\xED\xBF\xBF", u"\xDCED\xDCA0\xDC80\xDCED\xDCBF\xDCBF"},
        {"above U+10FFFF", "\xF4\x90\x80\x80", u"\xDCF4\xDC90\xDC80\xDC80"},
        {"F5..FF leads", "\xF5\x80\xFE\xFF", u"\xDCF5\xDC80\xDCFE\xDCFF"},
        {"truncated 2-byte at end", "a\xD0", u"a\xDCD0"},
        {"truncated 3-byte at end", "a\xE2\x82", u"a\xDCE2\xDC82"},
        {"truncated 4-byte at end", "a\xF0\x9F\x98", u"a\xDCF0\xDC9F\xDC98"},
        {"truncated then ASCII", "\xE2\x82z", u"\xDCE2\xDC82z"},
        {"bad lead then a valid sequence", "\xC3\xC3\xA9", u"\xDCC3\x00E9"},
        {"truncated 4-byte then a valid one", "\xF0\x9F\xF0\x9F\x98\x80", u"\xDCF0\xDC9F\xD83D\xDE00"},
        {"lead cut off by a 2-byte lead", "\xE2\xD0\x90", u"\xDCE2\x0410"},
        {"byte-order mark is a character", "\xEF\xBB\xBFx", u"\xFEFFx"},
    };
    for (const DecodeCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(Same(DecodeChecked(Utf8CodePage(), c.bytes, kKeep), c.units));
        // The same bytes, escapes included, must also pass RoundTrips in Keep mode.
        EXPECT_TRUE(RoundTrips(Utf8CodePage(), c.bytes, kKeep));
    }
}

// One text with the bytes it must encode to in UTF-8 and in windows-1251.
struct EncodeCase {
    const char* what;
    std::u16string text;
    std::string utf8;
    std::string cp1251;
};

// No text here holds a line break, so both modes must give the same bytes. Unrepresentable
// characters become '?', and a surrogate pair counts as one character, giving a single '?' in
// windows-1251. Lone surrogates and low surrogates outside U+DC80..U+DCFF also become '?'.
// U+DC80..U+DCFF give back their byte in either page, so U+DCC0 yields 0xC0, the same byte
// windows-1251 uses for U+0410. With two high surrogates, the first is lone and the second pairs
// with the low one.
TEST(Encode, UnrepresentableCharactersAndEscapes)
{
    const EncodeCase cases[] = {
        {"Latin and Cyrillic", u"\x00E9\x0410", "\xC3\xA9\xD0\x90", "?\xC0"},
        {"CJK", u"\x65E5", "\xE6\x97\xA5", "?"},
        {"surrogate pair is one character", u"\xD83D\xDE00" u"a", "\xF0\x9F\x98\x80" "a", "?a"},
        {"lone high surrogate", u"\xD800" u"a", "?a", "?a"},
        {"lone high surrogate at end", u"a\xDBFF", "a?", "a?"},
        {"two high surrogates", u"\xD800\xD800\xDC00", "?\xF0\x90\x80\x80", "??"},
        {"lone low surrogates outside the escapes", u"\xDC00\xDC7F\xDD00\xDFFF", "????", "????"},
        {"escapes give their byte back", u"\xDC80\xDC98\xDCFF", "\x80\x98\xFF", "\x80\x98\xFF"},
        {"escape of a byte the table assigns", u"\xDCC0", "\xC0", "\xC0"},
        {"noncharacter", u"\xFFFF", "\xEF\xBF\xBF", "?"},
        {"euro and numero sign", u"\x20AC\x2116", "\xE2\x82\xAC\xE2\x84\x96", "\x88\xB9"},
    };
    for (const EncodeCase& c : cases) {
        SCOPED_TRACE(c.what);
        for (const LineBreaks breaks : {kKeep, kParagraphs}) {
            EXPECT_TRUE(Same(EncodeChecked(Utf8CodePage(), c.text, breaks), c.utf8));
            EXPECT_TRUE(Same(EncodeChecked(Page("windows-1251"), c.text, breaks), c.cp1251));
        }
    }
}

// ---------------------------------------------------------------- line breaks

struct BreakCase {
    const char* what;
    // Input bytes, decoded in Paragraphs mode.
    std::string bytes;
    std::u16string paragraphs;  // decoded in Paragraphs mode
    std::string saved;          // encoded back in Paragraphs mode
};

// Only a CR directly followed by LF merges into one break. So LF CR gives two breaks, and CR CR LF
// gives a lone CR and then a pair. Each break is saved as CR LF, so lone CR and LF are not kept.
// Bytes for U+FDD0 and U+FDEF decode here to three escapes each, while U+FDF0 and U+FEFF decode as
// text; all of them are saved as the same bytes.
TEST(Paragraphs, BreaksBecomeOneUnitAndFrameMarksAreEscaped)
{
    const BreakCase cases[] = {
        {"CR LF", "a\r\nb", u"a\nb", "a\r\nb"},
        {"lone CR", "a\rb", u"a\nb", "a\r\nb"},
        {"lone LF", "a\nb", u"a\nb", "a\r\nb"},
        {"LF CR is two breaks", "\n\r", u"\n\n", "\r\n\r\n"},
        {"CR CR LF is two breaks", "\r\r\n", u"\n\n", "\r\n\r\n"},
        {"CR at the very end", "a\r", u"a\n", "a\r\n"},
        {"tab and form feed are plain", "\t\f", u"\t\f", "\t\f"},
        {"U+2029 in the bytes is one character", "a\xE2\x80\xA9" "b", u"a\x2029" u"b", "a\xE2\x80\xA9" "b"},
        {"U+2028 in the bytes is one character", "\xE2\x80\xA8\r\n", u"\x2028\n", "\xE2\x80\xA8\r\n"},
        {"U+FDD0 in the bytes", "\xEF\xB7\x90", u"\xDCEF\xDCB7\xDC90", "\xEF\xB7\x90"},
        {"U+FDEF in the bytes", "\xEF\xB7\xAF", u"\xDCEF\xDCB7\xDCAF", "\xEF\xB7\xAF"},
        {"U+FDF0 is text", "\xEF\xB7\xB0", u"\xFDF0", "\xEF\xB7\xB0"},
        {"U+FEFF is text", "\xEF\xBB\xBF", u"\xFEFF", "\xEF\xBB\xBF"},
    };
    for (const BreakCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The decoder's own output is fed to the encoder, so the saved column checks the two
        // together.
        const std::u16string text = DecodeChecked(Utf8CodePage(), c.bytes, kParagraphs);
        EXPECT_TRUE(Same(text, c.paragraphs));
        EXPECT_TRUE(Same(EncodeChecked(Utf8CodePage(), text, kParagraphs), c.saved));
    }
}

// CR LF, lone CR, lone LF and a trailing CR in the text are each saved as CR LF. The two
// separators are saved as their UTF-8 bytes, or as '?' in KOI8-R.
TEST(Paragraphs, EveryBreakInTheTextIsSavedAsCrLfAndSeparatorsAsThemselves)
{
    const std::u16string text = u"a\x2029" u"b\x2028" u"c\r\nd\re\nf\r";
    EXPECT_EQ(EncodeChecked(Page("UTF-8"), text, kParagraphs),
              "a\xE2\x80\xA9" "b\xE2\x80\xA8" "c\r\nd\r\ne\r\nf\r\n");
    EXPECT_EQ(EncodeChecked(Page("KOI8-R"), text, kParagraphs), "a?b?c\r\nd\r\ne\r\nf\r\n");
}

// In Keep mode nothing is rewritten: CR, LF and CR LF stay as they are. The bytes for U+FDD0
// decode to that character, not to the three escapes Paragraphs mode gives.
TEST(Keep, BreaksAndStructureStayPlainCharacters)
{
    EXPECT_TRUE(Same(DecodeChecked(Utf8CodePage(), "a\r\nb\rc\n\xE2\x80\xA9\xEF\xB7\x90", kKeep),
              u"a\r\nb\rc\n\x2029\xFDD0"));
    EXPECT_TRUE(Same(EncodeChecked(Utf8CodePage(), u"\x2029\x2028", kKeep), "\xE2\x80\xA9\xE2\x80\xA8"));
    // windows-1251 has neither separator.
    EXPECT_EQ(EncodeChecked(Page("windows-1251"), u"a\x2029" u"b\r\n", kKeep), "a?b\r\n");
}

// ---------------------------------------------------------------- mixed text

// A piece of input with what it must turn into in each mode. Pieces are
// chosen so that no two can merge into something else when joined.
struct Piece {
    // Input bytes; keep and paragraphs are the expected results in each mode.
    std::string bytes;
    std::u16string keep;
    std::u16string paragraphs;
};

// Plain ASCII of random length (0..40) between pieces puts every piece at
// every offset of the block fast paths.
std::string AsciiRun(std::mt19937& random)
{
    // sizeof counts the terminating NUL, so the largest index is sizeof - 2 and the NUL is never
    // picked.
    static constexpr char kLetters[] = "abc xyz 0123456789 ,.!";
    // Length is 0..40 inclusive; an empty run lets two pieces meet directly.
    std::string run(std::uniform_int_distribution<int>(0, 40)(random), ' ');
    for (char& c : run)
        c = kLetters[std::uniform_int_distribution<std::size_t>(0, sizeof kLetters - 2)(random)];
    return run;
}

// Decodes random joins of ASCII runs, `common` pieces and now and then a
// `rare` one in both modes, and compares with the join of their own results.
// Long stretches without a rare piece are what the fastest paths take.
void ExpectPiecesDecode(const CodePage& page, const std::vector<Piece>& common, const std::vector<Piece>& rare)
{
    // A fresh generator seeded 2024 is made inside the lambda, so every pass of
    // ForEachInstructionSet sees the same inputs.
    ForEachInstructionSet([&] {
        std::mt19937 random(2024);
        // Draws a uniform index 0..size-1, so the vector must not be empty.
        auto pick = [&random](const std::vector<Piece>& pieces) -> const Piece& {
            return pieces[std::uniform_int_distribution<std::size_t>(0, pieces.size() - 1)(random)];
        };
        // Stops after the first failure rather than logging up to 600 rounds of it.
        for (int round = 0; round < 600 && !::testing::Test::HasFailure(); ++round) {
            std::string bytes;
            std::u16string keep;
            std::u16string paragraphs;
            const int count = std::uniform_int_distribution<int>(0, 60)(random);
            for (int k = 0; k < count; ++k) {
                // Of the 16 values, 0..4 add an ASCII run, 5..14 a common piece and 15 a rare
                // piece, so a rare piece comes about once in 16 steps.
                const int kind = std::uniform_int_distribution<int>(0, 15)(random);
                if (kind < 5) {
                    const std::string run = AsciiRun(random);
                    bytes += run;
                    // ASCII bytes widen one to one into UTF-16 units, so a run's expected text is
                    // the run itself in both modes.
                    keep += std::u16string(run.begin(), run.end());
                    paragraphs += std::u16string(run.begin(), run.end());
                    continue;
                }
                const Piece& piece = pick(kind < 15 ? common : rare);
                bytes += piece.bytes;
                keep += piece.keep;
                paragraphs += piece.paragraphs;
            }
            // The input is streamed into the failure message in Hex form.
            EXPECT_TRUE(Same(DecodeChecked(page, bytes, kKeep), keep)) << Hex(bytes);
            EXPECT_TRUE(Same(DecodeChecked(page, bytes, kParagraphs), paragraphs)) << Hex(bytes);
        }
    });
}

TEST(MixedText, Utf8DecodesAtEveryOffset)
{
    using namespace std::string_literals;
    // The lone-CR piece carries a following 'z'. A bare CR followed by the LF piece would form CR
    // LF, one break in Paragraphs mode instead of two, and the joined expectation would be wrong.
    const std::vector<Piece> common = {
        {"\xD0\x90", u"\x0410", u"\x0410"},
        {"\xD1\x8F\xD0\xB1", u"\x044F\x0431", u"\x044F\x0431"},
        {"\xC2\xAB", u"\x00AB", u"\x00AB"},
        {"\r\n", u"\r\n", u"\n"},
        {"\rz", u"\rz", u"\nz"},
        {"\n", u"\n", u"\n"},
        {"\t", u"\t", u"\t"},
        {"\0"s, u"\0"s, u"\0"s},
    };
    // The truncated leads also end in 'z', so a following piece's byte cannot complete them. The
    // U+FDD0 bytes are the one piece whose result differs between modes.
    const std::vector<Piece> rare = {
        {"\xE2\x82\xAC", u"\x20AC", u"\x20AC"},
        {"\xF0\x9F\x98\x80", u"\xD83D\xDE00", u"\xD83D\xDE00"},
        {"\x80", u"\xDC80", u"\xDC80"},
        {"\xD0z", u"\xDCD0z", u"\xDCD0z"},
        {"\xE2\x82z", u"\xDCE2\xDC82z", u"\xDCE2\xDC82z"},
        {"\xC1\x81", u"\xDCC1\xDC81", u"\xDCC1\xDC81"},
        {"\xED\xA0\x80", u"\xDCED\xDCA0\xDC80", u"\xDCED\xDCA0\xDC80"},
        {"\xE2\x80\xA9", u"\x2029", u"\x2029"},
        {"\xE2\x80\xA8", u"\x2028", u"\x2028"},
        {"\xEF\xB7\x90", u"\xFDD0", u"\xDCEF\xDCB7\xDC90"},
    };
    ExpectPiecesDecode(Utf8CodePage(), common, rare);
}

TEST(MixedText, Windows1251DecodesAtEveryOffset)
{
    // The lone-CR piece again carries 'z' so it cannot join a following LF.
    const std::vector<Piece> common = {
        {"\xC0", u"\x0410", u"\x0410"},
        {"\xEF\xF0\xE8", u"\x043F\x0440\x0438", u"\x043F\x0440\x0438"},
        {"\r\n", u"\r\n", u"\n"},
        {"\rz", u"\rz", u"\nz"},
        {"\n", u"\n", u"\n"},
    };
    // 0x98 is expected as the escape U+DC98, and 0xB9 as U+2116.
    const std::vector<Piece> rare = {
        {"\x98", u"\xDC98", u"\xDC98"},
        {"\xB9", u"\x2116", u"\x2116"},
    };
    ExpectPiecesDecode(Page("windows-1251"), common, rare);
}

// A piece of text with the bytes it must encode to in each mode.
struct TextPiece {
    // Text to encode; keep and paragraphs are the expected bytes in each mode.
    std::u16string text;
    std::string keep;
    std::string paragraphs;
};

// Encodes random joins of `pieces` and ASCII runs in both modes and compares
// with the join of the pieces' own results.
void ExpectPiecesEncode(const CodePage& page, const std::vector<TextPiece>& pieces)
{
    ForEachInstructionSet([&] {
        // Seed 42 is recreated for each pass, giving every instruction set the same inputs.
        std::mt19937 random(42);
        for (int round = 0; round < 400 && !::testing::Test::HasFailure(); ++round) {
            std::u16string text;
            std::string keep;
            std::string paragraphs;
            // Each step adds a run of 0..40 ASCII bytes and then one piece, so pieces land at
            // varied offsets.
            const int count = std::uniform_int_distribution<int>(0, 12)(random);
            for (int k = 0; k < count; ++k) {
                const std::string run = AsciiRun(random);
                // pieces must not be empty.
                const std::size_t which = std::uniform_int_distribution<std::size_t>(0, pieces.size() - 1)(random);
                const TextPiece& piece = pieces[which];
                // ASCII bytes widen one to one into UTF-16, so the run adds the same characters to
                // text and bytes.
                text += std::u16string(run.begin(), run.end()) + piece.text;
                keep += run + piece.keep;
                paragraphs += run + piece.paragraphs;
            }
            EXPECT_TRUE(Same(EncodeChecked(page, text, kKeep), keep)) << Hex(text);
            EXPECT_TRUE(Same(EncodeChecked(page, text, kParagraphs), paragraphs)) << Hex(text);
        }
    });
}

TEST(MixedText, Utf8EncodesAtEveryOffset)
{
    // The lone high surrogate is followed by 'b' so it cannot pair with a following low-surrogate
    // piece such as U+DC41 or U+DCC0. The lone CR carries 'z' for the same reason with LF. Only LF
    // and lone CR differ between modes, becoming CR LF in Paragraphs mode.
    ExpectPiecesEncode(Utf8CodePage(), {
        {u"\x00E9", "\xC3\xA9", "\xC3\xA9"},
        {u"\x07FF\x0800", "\xDF\xBF\xE0\xA0\x80", "\xDF\xBF\xE0\xA0\x80"},
        {u"\x0410\x0411", "\xD0\x90\xD0\x91", "\xD0\x90\xD0\x91"},
        {u"\x20AC", "\xE2\x82\xAC", "\xE2\x82\xAC"},
        {u"\xD83D\xDE00", "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
        {u"\xD800" u"b", "?b", "?b"},
        {u"\xDC41", "?", "?"},
        {u"\xDCC0", "\xC0", "\xC0"},
        {u"\x2029", "\xE2\x80\xA9", "\xE2\x80\xA9"},
        {u"\x2028", "\xE2\x80\xA8", "\xE2\x80\xA8"},
        {u"\r\n", "\r\n", "\r\n"},
        {u"\n", "\n", "\r\n"},
        {u"\rz", "\rz", "\r\nz"},
    });
}

TEST(MixedText, Windows1251EncodesAtEveryOffset)
{
    // Each character windows-1251 lacks becomes one '?', a surrogate pair included, while the
    // escapes give back 0x98 and 0xC0.
    ExpectPiecesEncode(Page("windows-1251"), {
        {u"\x0410\x044F", "\xC0\xFF", "\xC0\xFF"},
        {u"\x20AC\x2116", "\x88\xB9", "\x88\xB9"},
        {u"\x00E9\x65E5", "??", "??"},
        {u"\xD83D\xDE00", "?", "?"},
        {u"\xD800" u"b", "?b", "?b"},
        {u"\xDC41", "?", "?"},
        {u"\xDC98\xDCC0", "\x98\xC0", "\x98\xC0"},
        {u"\x2029", "?", "?"},
        {u"\r\n", "\r\n", "\r\n"},
        {u"\n", "\n", "\r\n"},
        {u"\rz", "\rz", "\r\nz"},
    });
}

// ---------------------------------------------------------------- round trip

// Random bytes with a bias towards what is hard: UTF-8 sequences whole and
// cut, structural characters, high bytes, NUL and CR LF; plain ASCII runs
// between them.
std::string RandomBytes(std::mt19937& random, bool loneBreaks)
{
    // Whole or cut multi-byte sequences, separators, encoded surrogates, an overlong form, CR LF
    // and a NUL; std::string(1, '\0') is needed because a literal would stop at the NUL.
    static const std::string kSnippets[] = {
        "\xD0\x90", "\xE2\x82\xAC", "\xF0\x9F\x98\x80", "\xE2\x80\xA9", "\xE2\x80\xA8",
        "\xEF\xB7\x90", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xC0\x80", "\r\n", std::string(1, '\0'),
    };
    std::string bytes;
    const int count = std::uniform_int_distribution<int>(0, 16)(random);
    for (int k = 0; k < count; ++k) {
        // 0 adds an ASCII run, 1 one byte of any value, 2 a whole snippet, and 3 its first 1..size
        // bytes (whole when cut equals size).
        const int kind = std::uniform_int_distribution<int>(0, 3)(random);
        if (kind == 0) {
            bytes += AsciiRun(random);
        } else if (kind == 1) {
            bytes += static_cast<char>(std::uniform_int_distribution<int>(0, 255)(random));
        } else {
            const std::size_t which = std::uniform_int_distribution<std::size_t>(0, std::size(kSnippets) - 1)(random);
            const std::string& snippet = kSnippets[which];
            const std::size_t cut = std::uniform_int_distribution<std::size_t>(1, snippet.size())(random);
            bytes += kind == 2 ? snippet : snippet.substr(0, cut);
        }
    }
    // Paragraphs mode saves every break as CR LF, so a lone CR or LF cannot come back as it was,
    // and those inputs get only whole pairs.
    if (!loneBreaks) {
        // Only whole CR LF pairs: take out every CR and LF, then put pairs back.
        std::string kept;
        for (const char c : bytes)
            if (c != '\r' && c != '\n')
                kept += c;
        bytes.clear();
        for (const char c : kept) {
            // A pair is added before a kept byte one time in ten. So no pair ends the string, no
            // two pairs touch, and an empty result stays empty.
            if (std::uniform_int_distribution<int>(0, 9)(random) == 0)
                bytes += "\r\n";
            bytes += c;
        }
    }
    return bytes;
}

// Each page gets its own generator seeded 7, so every page and every pass sees the same 300 input
// pairs. ASSERT_TRUE returns from the lambda at the first failing round.
TEST(RoundTrip, AnyBytesComeBackInKeepModeAndWithoutLoneBreaksInParagraphsMode)
{
    ForEachInstructionSet([&] {
        for (const std::string& name : kAllNames) {
            const CodePage& page = Page(name);
            std::mt19937 random(7);
            for (int round = 0; round < 300; ++round) {
                // Keep mode gets bytes that may hold lone CR and LF; Paragraphs mode gets only
                // whole CR LF pairs.
                ASSERT_TRUE(RoundTrips(page, RandomBytes(random, true), kKeep));
                ASSERT_TRUE(RoundTrips(page, RandomBytes(random, false), kParagraphs));
            }
        }
    });
}

}  // namespace

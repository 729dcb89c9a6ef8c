// Line-break normalisation: the table of break forms, and properties on
// random bytes checked against a plain byte-by-byte model.

#include "engine/normalize_line_breaks.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

using namespace std::string_literals;

namespace {

// The rule, one byte at a time: CR LF, a lone CR and a lone LF each become
// CR LF; a lead byte takes the byte after it along.
std::string Model(const std::string& in, bool (*isLeadByte)(unsigned char))
{
    std::string out;
    for (std::size_t i = 0; i < in.size(); ++i) {
        const auto byte = static_cast<unsigned char>(in[i]);
        if (isLeadByte != nullptr && isLeadByte(byte) && i + 1 < in.size()) {
            out += in.substr(i++, 2);
        } else if (byte == '\r' || byte == '\n') {
            if (byte == '\r' && i + 1 < in.size() && in[i + 1] == '\n')
                ++i;
            out += "\r\n";
        } else {
            out += static_cast<char>(byte);
        }
    }
    return out;
}

bool FakeLeadByte(unsigned char byte)
{
    return byte >= 0x81 && byte <= 0xFE;
}

} // namespace

TEST(NormalizeLineBreaks, TurnsEveryBreakIntoCrLf)
{
    const struct {
        std::string in, out;
    } cases[] = {
        {"", ""},
        {"a", "a"},
        {"\r\n", "\r\n"},
        {"\n", "\r\n"},
        {"\r", "\r\n"},
        {"\n\r", "\r\n\r\n"},
        {"\n\r\n", "\r\n\r\n"},
        {"\r\r\n", "\r\n\r\n"},
        {"\r\r", "\r\n\r\n"},
        {"\n\n", "\r\n\r\n"},
        {"\r\n\n", "\r\n\r\n"},
        {"one\r\ntwo\nthree\rfour", "one\r\ntwo\r\nthree\r\nfour"},
        {"last line\r", "last line\r\n"},
        {"no final break", "no final break"},
        {"A\0B\n"s, "A\0B\r\n"s},
        {"\0\r\0"s, "\0\r\n\0"s},
        {"tab\there\x7f\xff", "tab\there\x7f\xff"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NormalizeLineBreaks(c.in), c.out) << testing::PrintToString(c.in);
}

TEST(NormalizeLineBreaks, KeepsTheByteBehindALeadByteOfADoubleByteCodePage)
{
    const struct {
        std::string in, out;
    } cases[] = {
        {"\x81\n", "\x81\n"},
        {"\x81\r\n", "\x81\r\r\n"},
        {"\x81\x81\n", "\x81\x81\r\n"},
        {"a\r\x81\r", "a\r\n\x81\r"},
        {"\x81", "\x81"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NormalizeLineBreaks(c.in, FakeLeadByte), c.out) << testing::PrintToString(c.in);
}

TEST(NormalizeLineBreaks, AgreesWithTheByteModelAndIsStable)
{
    std::mt19937 random(20261216);
    const char alphabet[] = {'\r', '\n', 'a', '\0', '\x81', '\x0b'};
    for (int round = 0; round < 3000; ++round) {
        // Long enough to cross the 64-byte blocks the search works in.
        std::string in(random() % 300, ' ');
        for (char& byte : in)
            byte = alphabet[random() % sizeof alphabet];
        for (auto* lead : {static_cast<bool (*)(unsigned char)>(nullptr), &FakeLeadByte}) {
            const std::string once = NormalizeLineBreaks(in, lead);
            ASSERT_EQ(once, Model(in, lead)) << testing::PrintToString(in);
            ASSERT_EQ(NormalizeLineBreaks(once, lead), once) << testing::PrintToString(in);
            ASSERT_EQ(NormalizeLineBreaks(std::string(in), lead), once) << "handing the buffer over";
            std::string roomy = in;
            roomy.reserve(2 * in.size() + 1);
            ASSERT_EQ(NormalizeLineBreaks(std::move(roomy), lead), once) << "in a buffer with room";
        }
    }
}

// A buffer with room to spare for the CR LF pairs is the buffer given back:
// a file read with some room needs no second buffer of its size.
TEST(NormalizeLineBreaks, WorksInTheBufferWhenItHasRoom)
{
    std::string text;
    for (int line = 0; line < 5000; ++line)
        text += line % 3 == 0 ? "lorem ipsum\r" : line % 3 == 1 ? "dolor\n" : "sit amet\r\n";
    const std::string expected = NormalizeLineBreaks(std::string_view(text));
    std::string roomy = text;
    roomy.reserve(text.size() + text.size() / 8);
    const char* buffer = roomy.data();
    const std::string result = NormalizeLineBreaks(std::move(roomy));
    EXPECT_EQ(result, expected);
    EXPECT_EQ(result.data(), buffer);
}

TEST(NormalizeLineBreaks, HandlesLongRunsOfOneKindOfBreak)
{
    const std::string lfs(200000, '\n');
    std::string expected;
    for (std::size_t i = 0; i < lfs.size(); ++i)
        expected += "\r\n";
    EXPECT_EQ(NormalizeLineBreaks(lfs), expected);
    EXPECT_EQ(NormalizeLineBreaks(std::string(200000, '\r')), expected);
}

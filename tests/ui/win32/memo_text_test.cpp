// The text of the Windows text area as bytes: what goes in comes out byte
// for byte, through the system's EDIT control, with the caret, undo and
// the size limit as the window relies on.
#include "ui/win32/memo_window.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// `count` lines of `byte`, each 60 long and ended by CR LF: a large text
// whose lines wrap quickly (Wine's EDIT takes long over one huge line).
std::string ShortLines(std::size_t count, char byte)
{
    std::string text;
    for (std::size_t line = 0; line < count; ++line)
        text += std::string(60, byte) + "\r\n";
    return text;
}

// Every byte but NUL, CR and LF: each must come back as it went in.
std::string EveryPlainByte()
{
    std::string bytes;
    for (int byte = 1; byte <= 0xFF; ++byte)
        if (byte != '\r' && byte != '\n')
            bytes += static_cast<char>(byte);
    return bytes;
}

using MemoText = MemoWindow;

TEST_F(MemoText, BytesComeBackExactly)
{
    const std::vector<std::string> texts = {
        "",
        "a",
        "\r\n",
        "\r\n\r\n\r\n",
        "first\r\nsecond",
        "ends with a break\r\n",
        "\ttab\tand  spaces  \r\n  ",
        // Cyrillic of windows-1251 and the bytes it shares with others.
        "\xcf\xf0\xe8\xe2\xe5\xf2, \xec\xe8\xf0!\r\n\xa8\xb8\x80\x98\xff",
        EveryPlainByte(),
        EveryPlainByte() + "\r\n" + EveryPlainByte(),
        // Past the 16-bit sizes an EDIT once stopped at.
        ShortLines(600, 'x') + ShortLines(600, '\xe9'),
    };
    // The run under a chosen code page says which; it must be the one.
    if (const char* wanted = std::getenv("LISTOK_TEST_ANSI_CODE_PAGE")) {
        ASSERT_EQ(GetACP(), std::stoul(wanted));
    }
    for (const std::string& text : texts) {
        ASSERT_TRUE(memo.SetText(std::string(text))) << text.size();
        EXPECT_EQ(memo.GetTextLen(), text.size());
        EXPECT_EQ(memo.GetText(), text) << "code page " << GetACP();
        EXPECT_TRUE(memo.TextEquals(text));
        EXPECT_EQ(memo.Snapshot().ToString(), text);
    }
}

TEST_F(MemoText, TextEqualsSeesOneByteOfDifference)
{
    memo.SetText("abc\r\ndef");
    EXPECT_TRUE(memo.TextEquals("abc\r\ndef"));
    EXPECT_FALSE(memo.TextEquals("abc\r\ndeF"));
    EXPECT_FALSE(memo.TextEquals("abc\r\nde"));
    EXPECT_FALSE(memo.TextEquals("abc\r\ndef\r\n"));
}

TEST_F(MemoText, TextEndsAtTheFirstNul)
{
    const char bytes[] = "before\r\n\0after";
    ASSERT_TRUE(memo.SetTextBuf(bytes));
    EXPECT_EQ(memo.GetText(), "before\r\n");
}

TEST_F(MemoText, StoredLinesEachEndWithALineBreak)
{
    memo.SetLines({""});
    EXPECT_EQ(memo.GetText(), "\r\n");
    memo.SetLines({"one", "", "three"});
    EXPECT_EQ(memo.GetText(), "one\r\n\r\nthree\r\n");
}

// Replacing the text leaves the field as a new one: caret at the start,
// first line at the top, nothing to undo.
TEST_F(MemoText, NewTextStartsAfresh)
{
    std::string lines;
    for (int line = 0; line < 200; ++line)
        lines += "line " + std::to_string(line) + "\r\n";
    memo.SetText(std::string(lines));
    SendMessageA(Edit(), EM_SETSEL, lines.size(), lines.size());
    SendMessageA(Edit(), EM_SCROLLCARET, 0, 0);
    Type("typed");
    ASSERT_TRUE(SendMessageA(Edit(), EM_CANUNDO, 0, 0));
    ASSERT_GT(SendMessageA(Edit(), EM_GETFIRSTVISIBLELINE, 0, 0), 0);

    memo.SetText("other\r\ntext");
    EXPECT_EQ(Selection(), std::make_pair(DWORD{0}, DWORD{0}));
    EXPECT_EQ(SendMessageA(Edit(), EM_GETFIRSTVISIBLELINE, 0, 0), 0);
    EXPECT_FALSE(SendMessageA(Edit(), EM_CANUNDO, 0, 0));

    Type("x");
    memo.ClearText();
    EXPECT_EQ(memo.GetTextLen(), 0u);
    EXPECT_EQ(memo.GetText(), "");
    EXPECT_FALSE(SendMessageA(Edit(), EM_CANUNDO, 0, 0));
}

// The snapshot is the text of one moment: typing afterwards leaves it be.
TEST_F(MemoText, SnapshotKeepsItsMoment)
{
    memo.SetText("kept\r\n");
    const TextSnapshot snapshot = memo.Snapshot();
    Type("later ");
    EXPECT_EQ(snapshot.ToString(), "kept\r\n");
    EXPECT_EQ(memo.GetText(), "later kept\r\n");
}

TEST_F(MemoText, RefusesTextLargerThanItsCapacity)
{
    memo.SetText("as it was");
    memo.SetCapacity(5);
    EXPECT_TRUE(memo.SetText("12345"));
    EXPECT_FALSE(memo.SetText("123456"));
    EXPECT_FALSE(memo.SetTextBuf("1234\r\n"));
    EXPECT_EQ(memo.GetText(), "12345");
}

// The EDIT's own limit is raised as far as it goes: typing is not stopped
// at the few tens of kilobytes an EDIT starts with.
TEST_F(MemoText, TypingIsNotStoppedEarly)
{
    EXPECT_GE(static_cast<std::size_t>(SendMessageA(Edit(), EM_GETLIMITTEXT, 0, 0)), MemoCapacity - 1);
    const std::string text = ShortLines(1000, 'a');
    memo.SetText(std::string(text));
    SendMessageA(Edit(), EM_SETSEL, text.size(), text.size());
    Type(text);
    EXPECT_EQ(memo.GetTextLen(), 2 * text.size());
}

} // namespace

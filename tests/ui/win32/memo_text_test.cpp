// The text of the Windows text area as bytes: what goes in comes out byte
// for byte, through the system's EDIT control, with the caret, undo and
// the size limit as the window relies on.
#include "ui/win32/memo_window.h"

#include <algorithm>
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

// The field shows what its bytes hold: a character the ANSI code page
// cannot hold shows as "?" as soon as it is typed or pasted, and the bytes
// say the same; one it can hold stays.
class AnsiInput : public MemoWindow {
protected:
    void SetUp() override
    {
        CPINFO codePage{};
        ASSERT_TRUE(GetCPInfo(CP_ACP, &codePage));
        if (codePage.MaxCharSize != 1)
            GTEST_SKIP() << "code page " << GetACP() << " holds Chinese characters";
        memo.SetText("");
        SetFocus(Edit());
    }

    // A character of the code page's own, when the test knows one.
    static std::pair<std::wstring, std::string> OwnCharacter()
    {
        if (GetACP() == 1251)
            return {L"Жё", "\xc6\xb8"};
        if (GetACP() == 1252)
            return {L"éß", "\xe9\xdf"};
        return {L"", ""};
    }

    std::wstring Shown() const
    {
        std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(Edit())) + 1, L'\0');
        text.resize(static_cast<std::size_t>(GetWindowTextW(Edit(), text.data(), static_cast<int>(text.size()))));
        return text;
    }

    // Typed one by one, as the message loop hands the characters on.
    void TypeCharacters(const std::wstring& text)
    {
        for (wchar_t character : text)
            SendMessageW(Edit(), WM_CHAR, character, 1);
    }

    static void PutOnClipboard(const std::wstring& text)
    {
        ASSERT_TRUE(OpenClipboard(nullptr));
        EmptyClipboard();
        HGLOBAL data = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
        std::copy(text.c_str(), text.c_str() + text.size() + 1, static_cast<wchar_t*>(GlobalLock(data)));
        GlobalUnlock(data);
        EXPECT_NE(SetClipboardData(CF_UNICODETEXT, data), nullptr);
        CloseClipboard();
    }
};

TEST_F(AnsiInput, TypedCharactersTheCodePageCannotHoldShowAsQuestionMarks)
{
    const auto [own, ownBytes] = OwnCharacter();
    TypeCharacters(L"\u4e2d\u6587 a" + own);
    EXPECT_EQ(Shown(), L"?? a" + own);
    EXPECT_EQ(memo.GetText(), "?? a" + ownBytes);
}

TEST_F(AnsiInput, PastedCharactersTheCodePageCannotHoldShowAsQuestionMarks)
{
    const auto [own, ownBytes] = OwnCharacter();
    memo.SetText("[]");
    SendMessageA(Edit(), EM_SETSEL, 1, 1);
    PutOnClipboard(L"\u4e2d\u6587 " + own + L"\r\nx");
    SendMessageW(Edit(), WM_PASTE, 0, 0);
    EXPECT_EQ(Shown(), L"[?? " + own + L"\r\nx]");
    EXPECT_EQ(memo.GetText(), "[?? " + ownBytes + "\r\nx]");
    // Undone as one step, as the field's own paste is.
    SendMessageW(Edit(), EM_UNDO, 0, 0);
    EXPECT_EQ(memo.GetText(), "[]");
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

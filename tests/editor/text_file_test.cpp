// Open and Save through the real text area: the bytes on disk and the text
// shown. What every failure leaves behind is in fault_matrix_test.cpp. The
// suite runs once per code page Listok chooses (see tests/CMakeLists.txt),
// so each expectation that depends on it is written for the system code
// page in force.

#include "editor/text_file.h"
#include "support/files.h"
#include "ui/memo.h"
#include "ui/qt/memo/view.h"
#include "vcl/code_page.h"
#include "vcl/exceptions.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTest>

#include <cstdlib>
#include <fstream>

#include <malloc.h>
#include <sys/resource.h>
#include <map>

using namespace std::string_literals;

namespace {

class TextFileTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(folder.isValid()); }

    std::string PathIn(const std::string& name) const { return folder.filePath(QString::fromStdString(name)).toStdString(); }
    MemoView& Edit() { return *static_cast<MemoView*>(memo.Handle()); }

    QTemporaryDir folder;
    TMemo memo{nullptr};
};

// Types text as a keyboard does, one character per key press (any
// character, where QTest's own typing takes only ASCII).
void Type(QWidget& widget, const QString& text)
{
    for (const QChar character : text) {
        QKeyEvent press(QEvent::KeyPress, character == u'\t' ? Qt::Key_Tab : Qt::Key_unknown, Qt::NoModifier,
                        QString(character));
        QApplication::sendEvent(&widget, &press);
    }
}

// Every byte value but NUL, CR and LF, then each again after a CR LF.
std::string AllBytes()
{
    std::string bytes;
    for (int value = 1; value < 256; ++value)
        if (value != '\r' && value != '\n')
            bytes += static_cast<char>(value);
    return bytes + "\r\n" + bytes + "\r\n";
}

} // namespace

TEST_F(TextFileTest, TheSystemCodePageIsTheLocalesEvenAfterQtStarted)
{
    const std::map<std::string, std::string> expected = {
        {"C.UTF-8", "UTF-8"}, {"C", "windows-1251"}, {"ru_RU.KOI8-R", "KOI8-R"}};
    const char* locale = std::getenv("LC_ALL");
    if (locale == nullptr || !expected.count(locale)) {
        GTEST_SKIP() << "run under one of the locales the test list names";
    }
    EXPECT_EQ(SystemCodePage().Name(), expected.at(locale));
}

TEST_F(TextFileTest, EveryByteComesBackUnchanged)
{
    const std::string path = PathIn("all.txt");
    const std::string copy = PathIn("copy.txt");
    std::string bytes = AllBytes();
    if (SystemCodePage().Name() == "UTF-8")
        bytes += "\xC3\x28 \xE2\x82 \xF0\x9F\x98\x80 \xED\xA0\x80 \xC0\xAF \xE2\x80\xA9 end";
    WriteBytes(path, bytes);
    LoadTextFile(memo, path);
    SaveTextFile(memo, copy);
    EXPECT_EQ(ReadBytes(copy), bytes) << SystemCodePage().Name();
}

TEST_F(TextFileTest, TypedTextIsSavedInTheSystemCodePage)
{
    const std::map<std::string, std::string> privet = {
        {"UTF-8", "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82"},
        {"windows-1251", "\xCF\xF0\xE8\xE2\xE5\xF2"},
        {"KOI8-R", "\xF0\xD2\xC9\xD7\xC5\xD4"},
    };
    ASSERT_TRUE(privet.count(std::string(SystemCodePage().Name()))) << SystemCodePage().Name();
    memo.ClearText();
    Type(Edit(), QString::fromUtf8("Привет"));
    QTest::keyClick(&Edit(), Qt::Key_Return);
    Type(Edit(), QString::fromUtf8("a\tb\u00A0c \u4E2D"));
    // The no-break space is a byte of its own in each code page; the Chinese
    // letter only UTF-8 can hold.
    const std::map<std::string, std::string> rest = {
        {"UTF-8", "\xC2\xA0" "c \xE4\xB8\xAD"},
        {"windows-1251", "\xA0" "c ?"},
        {"KOI8-R", "\x9A" "c ?"},
    };
    const std::string expectedEnd = rest.at(std::string(SystemCodePage().Name()));
    const std::string path = PathIn("typed.txt");
    SaveTextFile(memo, path);
    EXPECT_EQ(ReadBytes(path), privet.at(std::string(SystemCodePage().Name())) + "\r\na\tb" + expectedEnd);
}

TEST_F(TextFileTest, OpenShowsTheTextBeforeTheFirstNulWithCrLfBreaks)
{
    const struct {
        std::string file, shown;
    } cases[] = {
        {"", ""},
        {"A\0B"s, "A"},
        {"\n\n", "\r\n\r\n"},
        {"last\r", "last\r\n"},
        {"one\r\ntwo\nthree\rfour", "one\r\ntwo\r\nthree\r\nfour"},
        {"no final break", "no final break"},
    };
    const std::string path = PathIn("case.txt");
    const std::string saved = PathIn("saved.txt");
    for (const auto& c : cases) {
        memo.SetTextBuf("before");
        WriteBytes(path, c.file);
        LoadTextFile(memo, path);
        EXPECT_EQ(memo.GetText(), c.shown) << testing::PrintToString(c.file);
        EXPECT_EQ(memo.GetTextLen(), c.shown.size());
        SaveTextFile(memo, saved);
        EXPECT_EQ(ReadBytes(saved), c.shown);
    }
}

// A file is read and checked in blocks of a power of two: a CR LF, a lone
// break or a NUL on either side of any such edge comes out as it does
// anywhere else.
TEST_F(TextFileTest, BreaksAndNulsAroundReadBlockEdgesOpenAsAnywhereElse)
{
    const std::string path = PathIn("edges.txt");
    for (const std::size_t edge : {std::size_t{64} << 10, std::size_t{256} << 10, std::size_t{512} << 10}) {
        const struct {
            const char* name;
            std::size_t at;      // where `bytes` start, from the edge
            std::string bytes;
            std::size_t length;  // of the file, from the edge
        } cases[] = {
            {"CR LF across the edge", 1, "\r\n", 100},
            {"lone CR in front of the edge", 1, "\ry", 100},
            {"lone LF after the edge", 0, "\n", 100},
            {"CR ending the file at the edge", 1, "\r", 0},
            {"NUL at the edge", 0, "\0\n"s, 100},
            {"NUL in front of a lone CR", 1, "\0\r"s, 100},
            {"CR in front of the edge, NUL after it", 1, "\r\0\n"s, 100},
        };
        for (const auto& c : cases) {
            std::string file(edge + c.length, 'x');
            file.replace(edge - c.at, c.bytes.size(), c.bytes);
            file.resize(edge + c.length);
            WriteBytes(path, file);
            LoadTextFile(memo, path);
            const std::string text = file.substr(0, file.find('\0'));
            EXPECT_EQ(memo.GetText(), NormalizeLineBreaks(text)) << c.name << " at " << edge;
        }
    }
}

TEST_F(TextFileTest, SeparatorsOpenAsOneCharacterEachAndSaveAsTheyWere)
{
    if (SystemCodePage().Name() != "UTF-8")
        GTEST_SKIP() << "U+2028 and U+2029 are characters of UTF-8 only";
    const std::string bytes = "a\xE2\x80\xA8" "b\xE2\x80\xA9" "c\r\n";
    const std::string path = PathIn("separators.txt");
    WriteBytes(path, bytes);
    LoadTextFile(memo, path);
    EXPECT_EQ(memo.GetText(), bytes);
    EXPECT_EQ(Edit().Store().Utf16Size(), 6u);
    const std::string saved = PathIn("saved.txt");
    SaveTextFile(memo, saved);
    EXPECT_EQ(ReadBytes(saved), bytes);
}

// What the C library's allocator has handed out and not taken back. Under
// AddressSanitizer its own allocator stands in, which this does not see.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool HeapIsMeasurable = false;
#else
constexpr bool HeapIsMeasurable = true;
#endif

long long HeapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return static_cast<long long>(info.uordblks + info.hblkhd);
}

TEST_F(TextFileTest, AnEarlyNulLeavesOnlyTheTextInMemory)
{
    if (!HeapIsMeasurable)
        GTEST_SKIP() << "built with AddressSanitizer";
    constexpr long long FileSize = 64LL << 20;
    const std::string path = PathIn("early-nul.txt");
    {
        std::ofstream file(path, std::ios::binary);
        file << "hello\n" << '\0';
        const std::string block(1 << 20, 'x');
        for (long long written = 7; written < FileSize; written += block.size())
            file << block;
    }
    memo.SetTextBuf("before");
    const long long before = HeapInUse();
    LoadTextFile(memo, path);
    EXPECT_EQ(memo.GetText(), "hello\r\n");
    // The file's buffer is gone; a progress window may have come and gone.
    EXPECT_LT(HeapInUse() - before, FileSize / 8);
}

TEST_F(TextFileTest, ReopeningTheFileJustSavedLeavesCaretSelectionAndUndo)
{
    memo.SetTextBuf("first line\r\nsecond line\r\n");
    QTest::keyClicks(&Edit(), "typed ");
    Edit().SetSelection(2, 9);
    const std::string path = PathIn("same.txt");
    SaveTextFile(memo, path);
    LoadTextFile(memo, path);
    EXPECT_EQ(Edit().Anchor(), 2u);
    EXPECT_EQ(Edit().Caret(), 9u);
    EXPECT_TRUE(Edit().CanUndo());

    WriteBytes(path, "other text");
    LoadTextFile(memo, path);
    EXPECT_EQ(memo.GetText(), "other text");
    EXPECT_EQ(Edit().Caret(), 0u);
    EXPECT_FALSE(Edit().HasSelection());
    EXPECT_FALSE(Edit().CanUndo());
}

TEST_F(TextFileTest, AnEditedLongTextIsSavedPieceByPieceInOrder)
{
    std::string text;
    for (int line = 0; text.size() < 3'000'000; ++line)
        text += "line " + std::to_string(line) + " of a text held in many chunks\r\n";
    memo.SetText(std::string(text));
    for (const std::size_t at : {text.size(), text.size() / 2, std::size_t{0}}) {
        Edit().SetSelection(at, at);
        Edit().InsertText("typed");
        text.insert(at, "typed");
    }
    const std::string path = PathIn("edited.txt");
    SaveTextFile(memo, path);
    EXPECT_TRUE(ReadBytes(path) == text) << "the saved bytes differ from the edited text";
}

// The address-space limit cannot work with AddressSanitizer's shadow memory.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool AddressSpaceCanBeLimited = false;
#else
constexpr bool AddressSpaceCanBeLimited = true;
#endif

TEST_F(TextFileTest, RunningOutOfMemoryWhileOpeningKeepsTheText)
{
    if (!AddressSpaceCanBeLimited)
        GTEST_SKIP() << "built with AddressSanitizer";
    const std::string path = PathIn("big.txt");
    {
        std::ofstream file(path, std::ios::binary);
        const std::string block(1 << 20, 'a');
        for (int i = 0; i < 256; ++i)
            file << block;
    }
    memo.SetTextBuf("kept\r\n");
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_AS, &old), 0);
    // Room for what the process has now and a little more, not for the file.
    std::ifstream status("/proc/self/statm");
    std::size_t pages = 0;
    status >> pages;
    rlimit tight = old;
    tight.rlim_cur = pages * 4096 + (64u << 20);
    ASSERT_EQ(setrlimit(RLIMIT_AS, &tight), 0);
    std::string message;
    try {
        LoadTextFile(memo, path);
    } catch (const EOutOfMemory& error) {
        message = error.Message();
    }
    setrlimit(RLIMIT_AS, &old);
    EXPECT_EQ(message, "Out of memory");
    EXPECT_EQ(memo.GetText(), "kept\r\n");
}

// Open and Save on Windows through the system's EDIT control: the bytes on
// disk, the text shown, and the refusal of a text too large for the field.
#include "editor/text_file.h"
#include "ui/memo.h"
#include "vcl/application.h"
#include "vcl/exceptions.h"
#include "ui/win32/memo_host.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

using namespace std::string_literals;

namespace {

class TextFileTest : public ::testing::Test {
protected:
    TextFileTest()
    {
        wchar_t temp[MAX_PATH] = L"";
        GetTempPathW(MAX_PATH, temp);
        folder_ = std::filesystem::path(temp) / ("listok-text-file-" + std::to_string(GetCurrentProcessId()));
        std::filesystem::create_directories(folder_);
    }
    ~TextFileTest() override { std::filesystem::remove_all(folder_); }

    // A file of the folder by name, as the dialogs hand it over (UTF-8).
    std::string PathOf(const std::string& name) const { return (folder_ / name).string(); }
    void Write(const std::string& name, const std::string& bytes) const
    {
        std::ofstream(folder_ / name, std::ios::binary) << bytes;
    }
    std::string Read(const std::string& name) const
    {
        std::ifstream file(folder_ / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    HWND Edit() const { return MemoHost::Of(memo.Handle()).Edit(); }

    TApplication application_;
    std::filesystem::path folder_;
    TMemo memo{nullptr};
};

std::string EveryPlainByte()
{
    std::string bytes;
    for (int byte = 1; byte <= 0xFF; ++byte)
        if (byte != '\r' && byte != '\n')
            bytes += static_cast<char>(byte);
    return bytes;
}

TEST_F(TextFileTest, FilesComeBackByteForByte)
{
    const struct {
        std::string onDisk;
        std::string shown;
    } cases[] = {
        {"", ""},
        {"\r\n", "\r\n"},
        {"one\r\ntwo\r\n", "one\r\ntwo\r\n"},
        {EveryPlainByte() + "\r\n" + EveryPlainByte(), EveryPlainByte() + "\r\n" + EveryPlainByte()},
        // Other line breaks are made CR LF once, on the way in.
        {"unix\nmac\rdos\r\nmixed\n\r", "unix\r\nmac\r\ndos\r\nmixed\r\n\r\n"},
        // The text ends at the first NUL.
        {"before\r\n\0after"s, "before\r\n"},
    };
    for (const auto& c : cases) {
        Write("in.txt", c.onDisk);
        LoadTextFile(memo, PathOf("in.txt"));
        EXPECT_EQ(memo.GetText(), c.shown) << "code page " << GetACP();
        SaveTextFile(memo, PathOf("out.txt"));
        EXPECT_EQ(Read("out.txt"), c.shown);
    }
}

TEST_F(TextFileTest, TypedTextIsSaved)
{
    Write("in.txt", "line\r\n");
    LoadTextFile(memo, PathOf("in.txt"));
    SendMessageA(Edit(), EM_SETSEL, 4, 4);
    SendMessageA(Edit(), EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>("\t\xe9\r\nnew"));
    SaveTextFile(memo, PathOf("out.txt"));
    EXPECT_EQ(Read("out.txt"), "line\t\xe9\r\nnew\r\n");
}

TEST_F(TextFileTest, TextTooLargeForTheFieldIsRefused)
{
    memo.SetText("kept");
    memo.SetCapacity(10);
    Write("big.txt", "0123456789A");
    try {
        LoadTextFile(memo, PathOf("big.txt"));
        FAIL() << "no error";
    } catch (const EInvalidOperation& error) {
        EXPECT_STREQ(error.what(), "Text exceeds memo capacity");
    }
    EXPECT_EQ(memo.GetText(), "kept");
    // Exactly the capacity fits.
    Write("fits.txt", "0123456789");
    LoadTextFile(memo, PathOf("fits.txt"));
    EXPECT_EQ(memo.GetText(), "0123456789");
}

} // namespace

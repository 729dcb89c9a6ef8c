// Tests for the text files' access on Windows: what is saved reads back byte
// for byte, a failed save leaves the old file as it was (and no temporary
// file behind), windows of this program keep out of each other's way, and
// the messages name the file by its full path with the system's reason.

#include "vcl/exceptions.h"
#include "vcl/file_access.h"
#include "vcl/file_errors.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include <windows.h>

namespace {

std::wstring Wide(const std::string& utf8)
{
    std::wstring wide(utf8.size(), L'\0');
    wide.resize(static_cast<std::size_t>(MultiByteToWideChar(
        CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), static_cast<int>(wide.size()))));
    return wide;
}

std::string Utf8(const std::wstring& wide)
{
    std::string utf8(wide.size() * 3, '\0');
    utf8.resize(static_cast<std::size_t>(WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                                                             utf8.data(), static_cast<int>(utf8.size()), nullptr,
                                                             nullptr)));
    return utf8;
}

// The names in a folder, sorted, without "." and "..".
std::vector<std::string> SortedNamesIn(const std::string& folder)
{
    std::vector<std::string> names;
    WIN32_FIND_DATAW found{};
    const HANDLE search = FindFirstFileW(Wide(folder + "\\*").c_str(), &found);
    for (BOOL more = search != INVALID_HANDLE_VALUE; more; more = FindNextFileW(search, &found)) {
        const std::wstring name = found.cFileName;
        if (name != L"." && name != L"..")
            names.push_back(Utf8(name));
    }
    FindClose(search);
    std::sort(names.begin(), names.end());
    return names;
}

// A fresh folder of its own for each test, removed with all it holds.
class FileAccess : public ::testing::Test {
protected:
    void SetUp() override
    {
        wchar_t temp[MAX_PATH + 1];
        ASSERT_NE(GetTempPathW(MAX_PATH + 1, temp), 0u);
        folder_ = Utf8(temp) + "listok-files-" + std::to_string(GetCurrentProcessId()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(folder_.begin(), folder_.end(), '/', '_');
        ASSERT_TRUE(CreateDirectoryW(Wide(folder_).c_str(), nullptr)) << folder_;
    }
    void TearDown() override { RemoveTree(Wide(folder_)); }

    std::string Path(const std::string& leaf) const { return folder_ + "\\" + leaf; }

    // The names in the test's folder, sorted.
    std::vector<std::string> Listing() const
    {
        return SortedNamesIn(folder_);
    }

    static void RemoveTree(const std::wstring& path)
    {
        const DWORD attributes = GetFileAttributesW(path.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES)
            return;
        SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
            DeleteFileW(path.c_str());
            return;
        }
        WIN32_FIND_DATAW found{};
        const HANDLE search = FindFirstFileW((path + L"\\*").c_str(), &found);
        for (BOOL more = search != INVALID_HANDLE_VALUE; more; more = FindNextFileW(search, &found)) {
            const std::wstring name = found.cFileName;
            if (name != L"." && name != L"..")
                RemoveTree(path + L"\\" + name);
        }
        FindClose(search);
        RemoveDirectoryW(path.c_str());
    }

    std::string folder_;
};

void Write(const std::string& path, const std::string& bytes)
{
    const HANDLE file =
        CreateFileW(Wide(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE) << path;
    DWORD wrote = 0;
    ASSERT_TRUE(WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &wrote, nullptr));
    CloseHandle(file);
}

// The file's bytes through the Win32 API, or "<none>" when it cannot be read.
std::string Read(const std::string& path)
{
    const HANDLE file = CreateFileW(Wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return "<none>";
    std::string bytes;
    char buffer[65536];
    DWORD got = 0;
    while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0)
        bytes.append(buffer, got);
    CloseHandle(file);
    return bytes;
}

// The file's bytes through ReadableFile, as the editor reads them.
std::string ReadBack(const std::string& path)
{
    ReadableFile file(path);
    std::string bytes(static_cast<std::size_t>(file.Size()), '\0');
    file.ReadAt(bytes.data(), bytes.size(), 0);
    return bytes;
}

std::string SystemText(DWORD error)
{
    return SystemErrorText(static_cast<int>(error));
}

} // namespace

// ------------------------------------------------------------- round trip

TEST_F(FileAccess, ReadsBackExactlyWhatWasSaved)
{
    std::string everyByte;
    for (int byte = 0; byte < 256; ++byte)
        everyByte += static_cast<char>(byte);
    std::string mebibyte(1 << 20, '\0');
    std::mt19937 random(7);
    for (char& byte : mebibyte)
        byte = static_cast<char>(random());
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {{"empty", ""}, {"CR LF", "\r\n"}, {"bytes 0x00-0xFF", everyByte}, {"1 MiB", mebibyte}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string fresh = Path(std::string("new ") + c.what);
        const std::string old = Path(std::string("old ") + c.what);
        Write(old, "old content, longer than some of the new ones");
        ReplaceFileContents(fresh, c.bytes);
        ReplaceFileContents(old, c.bytes);
        EXPECT_EQ(Read(fresh), c.bytes);
        EXPECT_EQ(Read(old), c.bytes);
        EXPECT_EQ(ReadBack(old), c.bytes);
    }
    // Nothing but the saved files is left in the folder.
    EXPECT_EQ(Listing().size(), 2 * std::size(cases));
}

TEST_F(FileAccess, PiecesAreWrittenOneAfterAnother)
{
    const std::string_view pieces[] = {"first\r\n", "", "second", "\r\nthird"};
    ReplaceFileContents(Path("pieces.txt"), pieces);
    EXPECT_EQ(Read(Path("pieces.txt")), "first\r\nsecond\r\nthird");
}

TEST_F(FileAccess, CyrillicFileNameRoundTrip)
{
    const std::string name = Path("Привет, мир.txt");
    ReplaceFileContents(name, "\xCF\xF0\xE8\xE2\xE5\xF2"); // cp1251 bytes stay bytes
    EXPECT_EQ(Listing(), std::vector<std::string>{"Привет, мир.txt"});
    EXPECT_NE(GetFileAttributesW((Wide(folder_) + L"\\Привет, мир.txt").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(ReadBack(name), "\xCF\xF0\xE8\xE2\xE5\xF2");
}

// The file's identity on its volume: it changes when the file is replaced,
// not when it is written in place.
std::uint64_t FileIndex(const std::string& path)
{
    const HANDLE file = CreateFileW(Wide(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    BY_HANDLE_FILE_INFORMATION info{};
    const bool known = GetFileInformationByHandle(file, &info) != 0;
    CloseHandle(file);
    return known ? (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow : 0;
}

// On Windows a save puts a new, complete file in the old one's place (so a
// failure half-way cannot touch the old one), with the old one's attributes.
// Under Wine a new file cannot be given the old one's permission bits, so
// the file is written in place there (save_keeps_mode.py checks the bits).
TEST_F(FileAccess, SaveReplacesTheFileKeepingItsAttributes)
{
    const bool wine = GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
    const std::string name = Path("hidden.txt");
    Write(name, "old");
    ASSERT_TRUE(SetFileAttributesW(Wide(name).c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE));
    const std::uint64_t before = FileIndex(name);
    ReplaceFileContents(name, "new");
    EXPECT_EQ(Read(name), "new");
    EXPECT_EQ(FileIndex(name) != before, !wine);
    EXPECT_NE(before, 0u);
    EXPECT_NE(GetFileAttributesW(Wide(name).c_str()) & FILE_ATTRIBUTE_HIDDEN, 0u);
    EXPECT_EQ(Listing(), std::vector<std::string>{"hidden.txt"});
}

// A file with two names is written in place, so both names show the new
// content; a replacement would have parted them.
TEST_F(FileAccess, HardLinkedFileIsWrittenInPlace)
{
    const std::string name = Path("first name.txt");
    const std::string other = Path("second name.txt");
    Write(name, "a longer old content");
    ASSERT_TRUE(CreateHardLinkW(Wide(other).c_str(), Wide(name).c_str(), nullptr));
    const std::uint64_t before = FileIndex(name);
    ReplaceFileContents(name, "short");
    EXPECT_EQ(FileIndex(name), before);
    EXPECT_EQ(Read(name), "short");
    EXPECT_EQ(Read(other), "short");
    ReplaceFileContents(other, "now longer than before");
    EXPECT_EQ(Read(name), "now longer than before");
    EXPECT_EQ(Listing(), (std::vector<std::string>{"first name.txt", "second name.txt"}));
}

// A symbolic link stays a link; the file it names gets the new content.
TEST_F(FileAccess, SavingThroughASymbolicLinkWritesItsTarget)
{
    const std::string target = Path("target.txt");
    const std::string link = Path("link.txt");
    Write(target, "old");
    // Wine (8.0) reports success but makes no link.
    if (!CreateSymbolicLinkW(Wide(link).c_str(), Wide(target).c_str(), SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE) ||
        GetFileAttributesW(Wide(link).c_str()) == INVALID_FILE_ATTRIBUTES)
        GTEST_SKIP() << "no symbolic links can be made here";
    ReplaceFileContents(link, "new");
    EXPECT_EQ(Read(target), "new");
    EXPECT_NE(GetFileAttributesW(Wide(link).c_str()) & FILE_ATTRIBUTE_REPARSE_POINT, 0u);
    EXPECT_EQ(Listing(), (std::vector<std::string>{"link.txt", "target.txt"}));
}

// ---------------------------------------------------------------- failures

// A save that fails leaves the old file (or its absence) exactly as it was,
// raises EFCreateError naming the file, and leaves no temporary file behind.
TEST_F(FileAccess, FailedSaveKeepsTheOldContent)
{
    Write(Path("read-only.txt"), "old read-only");
    ASSERT_TRUE(SetFileAttributesW(Wide(Path("read-only.txt")).c_str(), FILE_ATTRIBUTE_READONLY));
    ASSERT_TRUE(CreateDirectoryW(Wide(Path("folder")).c_str(), nullptr));
    const struct {
        const char* leaf;
        DWORD error;
    } cases[] = {
        {"missing folder\\new.txt", ERROR_PATH_NOT_FOUND},
        {"folder", ERROR_ACCESS_DENIED},
        {"read-only.txt", ERROR_ACCESS_DENIED},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.leaf);
        const std::string name = Path(c.leaf);
        try {
            ReplaceFileContents(name, "new content");
            ADD_FAILURE() << "saved";
        } catch (const EFCreateError& error) {
            EXPECT_EQ(error.Message(), "Cannot create file \"" + name + "\". " + SystemText(c.error));
        }
    }
    EXPECT_EQ(Read(Path("read-only.txt")), "old read-only");
    EXPECT_EQ(GetFileAttributesW(Wide(Path("folder")).c_str()) & FILE_ATTRIBUTE_DIRECTORY, FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_EQ(Listing(), (std::vector<std::string>{"folder", "read-only.txt"}));
}

TEST_F(FileAccess, OpenFailuresNameTheFileAndTheSystemsReason)
{
    ASSERT_TRUE(CreateDirectoryW(Wide(Path("folder")).c_str(), nullptr));
    const struct {
        const char* leaf;
        std::string reason;
    } cases[] = {
        {"absent.txt", SystemText(ERROR_FILE_NOT_FOUND)},
        {"missing folder\\absent.txt", SystemText(ERROR_PATH_NOT_FOUND)},
        {"folder", SystemText(ERROR_ACCESS_DENIED)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.leaf);
        try {
            ReadableFile file(Path(c.leaf));
            ADD_FAILURE() << "opened";
        } catch (const EFOpenError& error) {
            EXPECT_EQ(error.Message(), "Cannot open file \"" + Path(c.leaf) + "\". " + c.reason);
        }
    }
}

// A device is neither opened for reading (a console would wait for input)
// nor written.
TEST(FileAccessDevices, DevicesAreNoRegularFiles)
{
    for (const char* device : {"CON", "NUL", "COM1"}) {
        SCOPED_TRACE(device);
        try {
            ReadableFile file(device);
            ADD_FAILURE() << "opened";
        } catch (const EFOpenError& error) {
            EXPECT_TRUE(error.Message().ends_with("\". " + NotRegularFileText)) << error.Message();
        }
        try {
            ReplaceFileContents(device, "bytes");
            ADD_FAILURE() << "saved";
        } catch (const EFCreateError& error) {
            EXPECT_TRUE(error.Message().ends_with("\". " + NotRegularFileText)) << error.Message();
        }
    }
}

TEST_F(FileAccess, ReadErrorWhenTheFileGivesFewerBytes)
{
    Write(Path("short.txt"), "12345");
    ReadableFile file(Path("short.txt"));
    std::string bytes(8, '\0');
    EXPECT_THROW(file.ReadAt(bytes.data(), bytes.size(), 0), EReadError);
}

// ----------------------------------------------------------------- sharing

// Another window saving the file holds it open for writing without sharing:
// the file can be neither read nor saved meanwhile.
TEST_F(FileAccess, FileBeingWrittenCannotBeReadOrSaved)
{
    const std::string name = Path("busy.txt");
    Write(name, "theirs");
    const HANDLE writer =
        CreateFileW(Wide(name).c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(writer, INVALID_HANDLE_VALUE);
    const std::string busy = "\"" + name + "\". " + SystemText(ERROR_SHARING_VIOLATION);
    try {
        ReadableFile file(name);
        ADD_FAILURE() << "opened";
    } catch (const EFOpenError& error) {
        EXPECT_EQ(error.Message(), "Cannot open file " + busy);
    }
    try {
        ReplaceFileContents(name, "ours");
        ADD_FAILURE() << "saved";
    } catch (const EFCreateError& error) {
        EXPECT_EQ(error.Message(), "Cannot create file " + busy);
    }
    CloseHandle(writer);
    EXPECT_EQ(Read(name), "theirs");
    EXPECT_EQ(Listing(), std::vector<std::string>{"busy.txt"});
}

TEST_F(FileAccess, FileBeingReadCannotBeSavedButCanBeReadAgain)
{
    const std::string name = Path("read.txt");
    Write(name, "old");
    {
        ReadableFile reading(name);
        EXPECT_EQ(ReadBack(name), "old");
        try {
            ReplaceFileContents(name, "new");
            ADD_FAILURE() << "saved";
        } catch (const EFCreateError& error) {
            EXPECT_EQ(error.Message(), "Cannot create file \"" + name + "\". " + SystemText(ERROR_SHARING_VIOLATION));
        }
    }
    EXPECT_EQ(Read(name), "old");
    ReplaceFileContents(name, "new");
    EXPECT_EQ(ReadBack(name), "new");
}

// ----------------------------------------------------------- names, texts

TEST(SystemErrorText, IsTheSystemsSentenceWithoutItsEnding)
{
    for (const DWORD error : {ERROR_FILE_NOT_FOUND, ERROR_ACCESS_DENIED, ERROR_SHARING_VIOLATION, ERROR_DISK_FULL}) {
        const std::string text = SystemText(error);
        SCOPED_TRACE(text);
        ASSERT_FALSE(text.empty());
        EXPECT_EQ(text.find_first_of("\r\n"), std::string::npos);
        EXPECT_NE(text.back(), '.');
        EXPECT_NE(text.back(), ' ');
    }
    EXPECT_NE(SystemText(ERROR_FILE_NOT_FOUND), SystemText(ERROR_ACCESS_DENIED));
}

TEST(ExpandFileName, AbsoluteAndCleanedWithoutTouchingTheDisk)
{
    wchar_t current[MAX_PATH + 1];
    ASSERT_NE(GetCurrentDirectoryW(MAX_PATH + 1, current), 0u);
    std::string here = Utf8(current);
    if (here.back() != '\\')
        here += '\\';
    const struct {
        std::string name, expanded;
    } cases[] = {
        {"a.txt", here + "a.txt"},
        {"sub\\..\\b.txt", here + "b.txt"},
        {".\\sub\\.\\c.txt", here + "sub\\c.txt"},
        {"C:\\x\\.\\y\\..\\z.txt", "C:\\x\\z.txt"},
        {"C:/x/y.txt", "C:\\x\\y.txt"},
        {"C:\\Документы\\..\\Письмо.txt", "C:\\Письмо.txt"},
        {"C:\\x\\", "C:\\x\\"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ExpandFileName(c.name), c.expanded) << c.name;
}

// ---------------------------------------------------------- a full disk

namespace {

// A small disk of its own, mounted by the test's wrapper (only root can)
// and named by LISTOK_TEST_SMALL_DISK as a Linux path, which Wine shows
// on drive Z:. Each case fills it, leaving the room it asks for.
class SmallDisk : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* folder = std::getenv("LISTOK_TEST_SMALL_DISK");
        if (folder == nullptr)
            GTEST_SKIP() << "needs a small disk of its own, which only root can mount";
        folder_ = std::string("Z:") + folder;
        std::replace(folder_.begin(), folder_.end(), '/', '\\');
    }
    void TearDown() override
    {
        for (const std::string& leaf : Names())
            DeleteFileW(Wide(Path(leaf)).c_str());
    }

    // The names on the disk, sorted.
    std::vector<std::string> Names() const
    {
        return SortedNamesIn(folder_);
    }

    std::string Path(const std::string& leaf) const { return folder_ + "\\" + leaf; }

    // Fills the disk, then frees `room` bytes (whole pages) of the filling.
    void LeaveRoom(std::size_t room) const
    {
        const HANDLE filler = CreateFileW(Wide(Path("filler")).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                          FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(filler, INVALID_HANDLE_VALUE);
        const std::string page(4096, 'f');
        LONGLONG filled = 0;
        DWORD wrote = 0;
        while (WriteFile(filler, page.data(), static_cast<DWORD>(page.size()), &wrote, nullptr) && wrote > 0)
            filled += wrote;
        LARGE_INTEGER end{};
        end.QuadPart = filled - static_cast<LONGLONG>(room);
        const bool freed = room == 0 || (end.QuadPart >= 0 && SetFilePointerEx(filler, end, nullptr, FILE_BEGIN) &&
                                         SetEndOfFile(filler));
        CloseHandle(filler);
        ASSERT_TRUE(freed) << "the disk is too small for the room asked";
    }

    std::string folder_;
};

} // namespace

// Long runs of one byte, told briefly: "8192 x 'o'", or the runs in turn.
std::string Summary(const std::string& bytes)
{
    std::string summary;
    for (std::size_t at = 0; at < bytes.size();) {
        const std::size_t end = std::min(bytes.find_first_not_of(bytes[at], at), bytes.size());
        summary += (summary.empty() ? "" : " + ") + std::to_string(end - at) + " x " +
                   (bytes[at] == '\0' ? std::string("NUL") : std::string(1, bytes[at]));
        at = end;
    }
    return summary.empty() ? "nothing" : summary;
}

// Whatever the way the file is saved (replaced, or written in place because
// it has a second name or runs under Wine), a disk too full for the new text
// fails the save with "Stream write error" before a byte of the old content
// is lost.
TEST_F(SmallDisk, ASaveThatDoesNotFitKeepsTheOldFile)
{
    const std::string old(8192, 'o');
    const std::string longer(20000, 'n');
    const struct {
        const char* what;
        bool secondName;
        std::size_t room;
        std::string text;
        bool fits;
    } cases[] = {
        {"one name, longer", false, 8192, longer, false},
        {"second name, longer", true, 8192, longer, false},
        {"second name, no room at all", true, 0, old + "n", false},
        {"second name, shorter", true, 0, "short", true},
        {"one name, just fits", false, 8192 + 4096, std::string(12288, 'n'), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string story = Path("story.txt");
        Write(story, old);
        if (c.secondName) {
            ASSERT_TRUE(CreateHardLinkW(Wide(Path("second.txt")).c_str(), Wide(story).c_str(), nullptr));
        }
        LeaveRoom(c.room);
        try {
            ReplaceFileContents(story, c.text);
            EXPECT_TRUE(c.fits) << "saved";
        } catch (const EWriteError& error) {
            EXPECT_FALSE(c.fits) << error.Message();
            EXPECT_EQ(error.Message(), "Stream write error");
        }
        const std::string after = c.fits ? c.text : old;
        EXPECT_EQ(Summary(Read(story)), Summary(after));
        if (c.secondName) {
            EXPECT_EQ(Summary(Read(Path("second.txt"))), Summary(after));
        }
        // No temporary file is left filling the disk.
        std::vector<std::string> names{"filler", "story.txt"};
        if (c.secondName)
            names.insert(names.begin() + 1, "second.txt");
        EXPECT_EQ(Names(), names);
        TearDown();
    }
}

// ------------------------------------------------- the file's permission

// Saves over the files LISTOK_TEST_SAVE_OVER names (separated by "|");
// win32/save_keeps_mode.py runs it on files of several permissions and
// checks on the Linux side that each keeps its permission bits (which no
// Windows call can read).
TEST(SaveOver, TheFilesTheDriverNames)
{
    const char* names = std::getenv("LISTOK_TEST_SAVE_OVER");
    if (names == nullptr)
        GTEST_SKIP() << "run by win32/save_keeps_mode.py";
    std::string_view rest = names;
    while (!rest.empty()) {
        const std::string name(rest.substr(0, rest.find('|')));
        rest.remove_prefix(std::min(rest.size(), name.size() + 1));
        ReplaceFileContents(name, "new content\r\n");
        EXPECT_EQ(Read(name), "new content\r\n") << name;
    }
}

// Open and Save through the real text area: the bytes on disk, the text
// shown, and what every failure leaves behind. The suite runs once per code
// page Listok chooses (see tests/CMakeLists.txt), so each expectation that
// depends on it is written for the system code page in force.

#include "editor/text_file.h"
#include "support/files.h"
#include "ui/memo.h"
#include "vcl/code_page.h"
#include "vcl/exceptions.h"
#include "vcl/file_access.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>

#include <csignal>
#include <filesystem>
#include <cstdlib>
#include <functional>
#include <map>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace std::string_literals;

namespace {

class TextFileTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(folder.isValid()); }

    std::string PathIn(const std::string& name) const { return folder.filePath(QString::fromStdString(name)).toStdString(); }
    QPlainTextEdit& Edit() { return *static_cast<QPlainTextEdit*>(memo.Handle()); }

    // The message of the error `action` raises, or "(none)".
    template <class Error> std::string MessageOf(const std::function<void()>& action)
    {
        try {
            action();
        } catch (const Error& error) {
            return error.Message();
        }
        return "(none)";
    }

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

TEST_F(TextFileTest, ReopeningTheFileJustSavedLeavesCaretSelectionAndUndo)
{
    memo.SetTextBuf("first line\r\nsecond line\r\n");
    QTest::keyClicks(&Edit(), "typed ");
    QTextCursor cursor = Edit().textCursor();
    cursor.setPosition(2);
    cursor.setPosition(9, QTextCursor::KeepAnchor);
    Edit().setTextCursor(cursor);
    const std::string path = PathIn("same.txt");
    SaveTextFile(memo, path);
    LoadTextFile(memo, path);
    EXPECT_EQ(Edit().textCursor().anchor(), 2);
    EXPECT_EQ(Edit().textCursor().position(), 9);
    EXPECT_TRUE(Edit().document()->isUndoAvailable());

    WriteBytes(path, "other text");
    LoadTextFile(memo, path);
    EXPECT_EQ(memo.GetText(), "other text");
    EXPECT_EQ(Edit().textCursor().position(), 0);
    EXPECT_FALSE(Edit().textCursor().hasSelection());
    EXPECT_FALSE(Edit().document()->isUndoAvailable());
}

TEST_F(TextFileTest, SaveFailuresNameTheFileAndKeepItsContent)
{
    const std::string readOnly = PathIn("read-only.txt");
    WriteBytes(readOnly, "precious");
    ::chmod(readOnly.c_str(), 0444);
    const std::string locked = PathIn("locked.txt");
    WriteBytes(locked, "in use");
    const int holder = ::open(locked.c_str(), O_RDONLY);
    ASSERT_EQ(::flock(holder, LOCK_SH), 0);
    ::mkfifo(PathIn("fifo").c_str(), 0600);

    const struct {
        std::string name, description;
    } cases[] = {
        {PathIn("no-such-folder/file.txt"), "No such file or directory"},
        {readOnly, "Permission denied"},
        {folder.path().toStdString(), "Is a directory"},
        {locked, "Resource temporarily unavailable"},
        {PathIn("fifo"), "Not a regular file"},
    };
    memo.SetTextBuf("new text");
    for (const auto& c : cases) {
        EXPECT_EQ(MessageOf<EFCreateError>([&] { SaveTextFile(memo, c.name); }),
                  "Cannot create file \"" + c.name + "\". " + c.description);
    }
    EXPECT_EQ(ReadBytes(readOnly), "precious");
    EXPECT_EQ(ReadBytes(locked), "in use");
    EXPECT_EQ(memo.GetText(), "new text");
    ::close(holder);
}

TEST_F(TextFileTest, OpenFailuresNameTheFileAndKeepTheText)
{
    const std::string locked = PathIn("being-saved.txt");
    WriteBytes(locked, "content");
    const int writer = ::open(locked.c_str(), O_RDWR);
    ASSERT_EQ(::flock(writer, LOCK_EX), 0);
    ::mkfifo(PathIn("fifo").c_str(), 0600);

    const struct {
        std::string name, description;
    } cases[] = {
        {PathIn("vanished.txt"), "No such file or directory"},
        {locked, "Resource temporarily unavailable"},
        {PathIn("fifo"), "Not a regular file"},
        {"/dev/null", "Not a regular file"},
    };
    memo.SetTextBuf("kept");
    for (const auto& c : cases) {
        EXPECT_EQ(MessageOf<EFOpenError>([&] { LoadTextFile(memo, c.name); }),
                  "Cannot open file \"" + c.name + "\". " + c.description);
        EXPECT_EQ(memo.GetText(), "kept");
    }
    ::close(writer);
}

TEST_F(TextFileTest, AFileLargerThanTheTextAreaIsRefusedAndTheTextStays)
{
    memo.SetCapacity(10);
    const std::string path = PathIn("big.txt");
    memo.SetTextBuf("kept");
    WriteBytes(path, "0123456789A");
    EXPECT_EQ(MessageOf<EInvalidOperation>([&] { LoadTextFile(memo, path); }), "Text exceeds memo capacity");
    EXPECT_EQ(memo.GetText(), "kept");
    // Line breaks count two bytes each once they are CR LF.
    WriteBytes(path, "\n\n\n\n\n\n");
    EXPECT_EQ(MessageOf<EInvalidOperation>([&] { LoadTextFile(memo, path); }), "Text exceeds memo capacity");
    // What lies behind a NUL is never part of the text.
    WriteBytes(path, "short\0"s + std::string(100, 'x'));
    LoadTextFile(memo, path);
    EXPECT_EQ(memo.GetText(), "short");
    WriteBytes(path, "0123456789");
    LoadTextFile(memo, path);
    EXPECT_EQ(memo.GetText(), "0123456789");
}

namespace {

// While alive, writing past `bytes` in any file fails (EFBIG), as on a
// full disk.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{bytes, saved_.rlim_max};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previous_);
    }

private:
    rlimit saved_{};
    void (*previous_)(int) = nullptr;
};

} // namespace

TEST_F(TextFileTest, AFailedWriteLeavesTheOldFileWhole)
{
    const std::string path = PathIn("story.txt");
    const std::string secondName = PathIn("second-name.txt");
    const std::string oldContent(3000, 'o');
    memo.SetTextBuf(std::string(9000, 'n').c_str());
    for (const bool hardLinked : {false, true}) {
        WriteBytes(path, oldContent);
        ::unlink(secondName.c_str());
        if (hardLinked) {
            ASSERT_EQ(::link(path.c_str(), secondName.c_str()), 0);
        }
        {
            FileSizeLimit limit(4096);
            EXPECT_EQ(MessageOf<EWriteError>([&] { SaveTextFile(memo, path); }), "Stream write error");
        }
        EXPECT_EQ(ReadBytes(path), oldContent) << (hardLinked ? "written in place" : "replaced by rename");
    }
    const QStringList leftovers = QDir(folder.path()).entryList(QDir::Hidden | QDir::Files);
    EXPECT_EQ(leftovers, QStringList({"second-name.txt", "story.txt"}));
}

TEST_F(TextFileTest, AFullDiskLeavesTheOldFileWhole)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "mounting a small file system needs root; the size-limit test covers the same road";
    }
    const std::string mountPoint = PathIn("small-disk");
    ::mkdir(mountPoint.c_str(), 0700);
    if (::mount("tmpfs", mountPoint.c_str(), "tmpfs", 0, "size=64k") != 0) {
        GTEST_SKIP() << "no tmpfs can be mounted here";
    }
    const std::string path = mountPoint + "/story.txt";
    WriteBytes(path, std::string(40000, 'o'));
    memo.SetTextBuf(std::string(50000, 'n').c_str());
    EXPECT_EQ(MessageOf<EWriteError>([&] { SaveTextFile(memo, path); }), "Stream write error");
    EXPECT_EQ(ReadBytes(path), std::string(40000, 'o'));
    memo.SetTextBuf("small");
    SaveTextFile(memo, path);
    EXPECT_EQ(ReadBytes(path), "small");
    ::umount(mountPoint.c_str());
}

TEST_F(TextFileTest, SaveKeepsModeLinksAndOtherNames)
{
    const std::string path = PathIn("kept.txt");
    WriteBytes(path, "old");
    ::chmod(path.c_str(), 0640);
    const std::string link = PathIn("link.txt");
    ASSERT_EQ(::symlink("kept.txt", link.c_str()), 0);
    memo.SetTextBuf("through the link");
    SaveTextFile(memo, link);
    struct stat info {};
    ASSERT_EQ(::lstat(link.c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    EXPECT_EQ(ReadBytes(path), "through the link");
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);

    const std::string other = PathIn("other-name.txt");
    ASSERT_EQ(::link(path.c_str(), other.c_str()), 0);
    memo.SetTextBuf("both names");
    SaveTextFile(memo, path);
    EXPECT_EQ(ReadBytes(other), "both names");
}

namespace {

// The message with which opening `path` fails for an unprivileged user: run
// in a child process that gives up root first, when the test runs as root.
std::string OpenMessageWithoutPrivileges(const std::string& path)
{
    auto attempt = [&]() -> std::string {
        try {
            ReadableFile file(path);
        } catch (const EFOpenError& error) {
            return error.Message();
        }
        return "(none)";
    };
    if (::geteuid() != 0)
        return attempt();
    int channel[2];
    if (::pipe(channel) != 0)
        return "(no pipe)";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        std::string message = "(could not drop privileges)";
        if (::setgid(65534) == 0 && ::setuid(65534) == 0)
            message = attempt();
        [[maybe_unused]] const ssize_t written = ::write(channel[1], message.data(), message.size());
        ::_exit(0);
    }
    ::close(channel[1]);
    std::string message;
    char buffer[512];
    for (ssize_t got; (got = ::read(channel[0], buffer, sizeof buffer)) > 0;)
        message.append(buffer, static_cast<std::size_t>(got));
    ::close(channel[0]);
    ::waitpid(child, nullptr, 0);
    return message;
}

} // namespace

TEST_F(TextFileTest, AFileWithoutReadPermissionCannotBeOpened)
{
    ::chmod(folder.path().toLocal8Bit().constData(), 0755);
    const std::string path = PathIn("secret.txt");
    WriteBytes(path, "secret");
    ::chmod(path.c_str(), 0000);
    EXPECT_EQ(OpenMessageWithoutPrivileges(path), "Cannot open file \"" + path + "\". Permission denied");
}

TEST_F(TextFileTest, OddNamesSaveAndOpenAsTheyStand)
{
    const std::string names[] = {
        std::string(255, 'n'),
        "with spaces.txt",
        "quotes \"double\" and 'single'.txt",
        "new\nline.txt",
        "-leading-dash.txt",
        "invalid \xff\xfe utf-8.txt",
        "кириллица.txt",
    };
    for (const std::string& name : names) {
        const std::string path = PathIn(name);
        const std::string text = "text of " + std::to_string(name.size());
        memo.SetTextBuf(text.c_str());
        SaveTextFile(memo, path);
        EXPECT_EQ(ReadBytes(path), text) << testing::PrintToString(name);
        memo.ClearText();
        LoadTextFile(memo, path);
        EXPECT_EQ(memo.GetText(), text) << testing::PrintToString(name);
    }
}

TEST_F(TextFileTest, LongPathsWorkUpToTheSystemsLimitAndSpecialFilesAreRefused)
{
    std::string folders = folder.path().toStdString();
    while (folders.size() < 3000)
        folders += "/" + std::string(200, 'd');
    std::filesystem::create_directories(folders);
    const std::string path = folders + "/file.txt";
    memo.SetTextBuf("deep");
    SaveTextFile(memo, path);
    memo.ClearText();
    LoadTextFile(memo, path);
    EXPECT_EQ(memo.GetText(), "deep") << "a path of " << path.size() << " characters";

    std::string longPath = folders;
    while (longPath.size() < 5000)
        longPath += "/" + std::string(200, 'd');
    longPath += "/file.txt";
    memo.SetTextBuf("kept");
    EXPECT_EQ(MessageOf<EFCreateError>([&] { SaveTextFile(memo, longPath); }),
              "Cannot create file \"" + longPath + "\". File name too long");
    EXPECT_EQ(MessageOf<EFOpenError>([&] { LoadTextFile(memo, longPath); }),
              "Cannot open file \"" + longPath + "\". File name too long");
    EXPECT_EQ(MessageOf<EFCreateError>([&] { SaveTextFile(memo, "/dev/null"); }),
              "Cannot create file \"/dev/null\". Not a regular file");
    EXPECT_EQ(memo.GetText(), "kept");
}

namespace {

// Another process holding the file's lock, as another window of this
// program does while it saves (exclusive) or reads (shared).
class LockHolder {
public:
    LockHolder(const std::string& path, bool exclusive)
    {
        child_ = ::fork();
        if (child_ == 0) {
            const int fd = ::open(path.c_str(), O_RDONLY);
            ::flock(fd, exclusive ? LOCK_EX : LOCK_SH);
            ::pause();
            ::_exit(0);
        }
        // Wait until the child holds the lock: a probe lock of the other
        // kind fails from then on.
        const int probe = ::open(path.c_str(), O_RDONLY);
        for (int tries = 0; tries < 5000 && ::flock(probe, (exclusive ? LOCK_SH : LOCK_EX) | LOCK_NB) == 0; ++tries) {
            ::flock(probe, LOCK_UN);
            ::usleep(1000);
        }
        ::close(probe);
    }
    ~LockHolder()
    {
        ::kill(child_, SIGKILL);
        ::waitpid(child_, nullptr, 0);
    }

private:
    pid_t child_ = -1;
};

} // namespace

TEST_F(TextFileTest, AFileLockedByAnotherWindowIsNeitherOverwrittenNorReadHalfWritten)
{
    const std::string path = PathIn("shared.txt");
    WriteBytes(path, "theirs");
    memo.SetTextBuf("mine");
    {
        const LockHolder saving(path, true);
        EXPECT_EQ(MessageOf<EFCreateError>([&] { SaveTextFile(memo, path); }),
                  "Cannot create file \"" + path + "\". Resource temporarily unavailable");
        EXPECT_EQ(MessageOf<EFOpenError>([&] { LoadTextFile(memo, path); }),
                  "Cannot open file \"" + path + "\". Resource temporarily unavailable");
    }
    {
        const LockHolder reading(path, false);
        EXPECT_EQ(MessageOf<EFCreateError>([&] { SaveTextFile(memo, path); }),
                  "Cannot create file \"" + path + "\". Resource temporarily unavailable");
        LoadTextFile(memo, path);
        EXPECT_EQ(memo.GetText(), "theirs") << "readers share the file";
    }
    EXPECT_EQ(ReadBytes(path), "theirs");
}

TEST_F(TextFileTest, SaveKeepsTheFilesGroup)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "giving a file another group needs root";
    }
    const std::string path = PathIn("grouped.txt");
    WriteBytes(path, "old");
    ASSERT_EQ(::chown(path.c_str(), 0, 4321), 0);
    memo.SetTextBuf("new");
    SaveTextFile(memo, path);
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_gid, 4321u);
    EXPECT_EQ(ReadBytes(path), "new");
}

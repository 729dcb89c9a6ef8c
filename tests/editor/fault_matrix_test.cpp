// Every fault Open and Save can meet, in one table: how the fault is set up,
// what the user is told, the target's bytes afterwards and the text area's
// text afterwards. A few of them again through the real window, where the
// caption is part of what the user sees. Whatever is detected before the old
// file is touched must cost neither a byte of it nor a character of the
// user's text, and no temporary file may stay behind.
//
// Root (as on CI) gets real small and read-only disks; everyone else the
// same faults by a file size limit and by permission bits. As root, the
// command runs without the privileges that pass over permission bits where
// a case is about them.

#include "editor/text_file.h"
#include "support/fault_scene.h"
#include "support/file_dialog_typing.h"
#include "support/main_window_fixture.h"
#include "support/modal.h"
#include "ui/memo.h"
#include "ui/speed_button.h"
#include "vcl/exceptions.h"

#include <gtest/gtest.h>

#include <QFileDialog>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace std::string_literals;

namespace {

// ---- what a case expects -------------------------------------------------------

// The error the command raises: its class and message, or none.
struct Message {
    std::string className; // empty: no error
    std::string text;      // the whole message, or the system's text after the path
    bool namesFile = false;

    std::string For(const Scene& s) const
    {
        if (!namesFile)
            return text;
        const char* what = className == "EFCreateError" ? "Cannot create file" : "Cannot open file";
        return what + " \""s + s.shownPath + "\". " + text;
    }
    std::string WithClassFor(const Scene& s) const { return className.empty() ? "" : className + ": " + For(s); }
};

const Message NoMessage{};
Message CannotCreate(const std::string& description) { return {"EFCreateError", description, true}; }
Message CannotOpen(const std::string& description) { return {"EFOpenError", description, true}; }
const Message WriteError{"EWriteError", "Stream write error"};
const Message ReadError{"EReadError", "Stream read error"};
const Message OverCapacity{"EInvalidOperation", "Text exceeds memo capacity"};

// What the target is afterwards.
struct FileAfter {
    enum Kind { kBytes, kAbsent, kFolder, kFifo, kSocket, kCharDevice, kOther } kind;
    std::string bytes;

    friend bool operator==(const FileAfter&, const FileAfter&) = default;
};

FileAfter Bytes(std::string bytes) { return {FileAfter::kBytes, std::move(bytes)}; }
const FileAfter Absent{FileAfter::kAbsent, ""};
FileAfter Still(FileAfter::Kind kind) { return {kind, ""}; }

std::string Shown(const std::string& bytes)
{
    if (bytes.size() <= 60)
        return testing::PrintToString(bytes);
    return std::to_string(bytes.size()) + " bytes " + testing::PrintToString(bytes.substr(0, 20)) + "...";
}

void PrintTo(const FileAfter& file, std::ostream* out)
{
    static const char* const kinds[] = {"bytes", "absent", "a folder", "a FIFO", "a socket", "a character device",
                                        "something else"};
    *out << kinds[file.kind];
    if (file.kind == FileAfter::kBytes)
        *out << " " << Shown(file.bytes);
}

// ---- observing ----------------------------------------------------------------

// What is at `path` now, following symbolic links. Paths past the system's
// limit are walked one folder at a time; a file without read permission is
// read by lending it that permission for a moment.
FileAfter Observe(const std::string& path)
{
    const std::filesystem::path whole(path);
    int folder = ::open(whole.is_absolute() ? "/" : ".", O_PATH | O_DIRECTORY | O_CLOEXEC);
    std::vector<std::string> parts;
    for (const auto& part : whole.relative_path())
        if (!part.empty())
            parts.push_back(part.string());
    for (std::size_t i = 0; i + 1 < parts.size() && folder >= 0; ++i) {
        const int next = ::openat(folder, parts[i].c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        ::close(folder);
        folder = next;
    }
    struct stat info {};
    if (folder < 0 || parts.empty() || ::fstatat(folder, parts.back().c_str(), &info, 0) != 0) {
        if (folder >= 0)
            ::close(folder);
        return Absent;
    }
    FileAfter seen{FileAfter::kOther, ""};
    if (S_ISDIR(info.st_mode))
        seen.kind = FileAfter::kFolder;
    else if (S_ISFIFO(info.st_mode))
        seen.kind = FileAfter::kFifo;
    else if (S_ISSOCK(info.st_mode))
        seen.kind = FileAfter::kSocket;
    else if (S_ISCHR(info.st_mode))
        seen.kind = FileAfter::kCharDevice;
    else if (S_ISREG(info.st_mode)) {
        seen.kind = FileAfter::kBytes;
        const char* name = parts.back().c_str();
        int fd = ::openat(folder, name, O_RDONLY | O_CLOEXEC);
        if (fd < 0 && errno == EACCES && ::fchmodat(folder, name, info.st_mode | S_IRUSR, 0) == 0) {
            fd = ::openat(folder, name, O_RDONLY | O_CLOEXEC);
            ::fchmodat(folder, name, info.st_mode & 07777, 0);
        }
        char buffer[65536];
        for (ssize_t got; fd >= 0 && (got = ::read(fd, buffer, sizeof buffer)) > 0;)
            seen.bytes.append(buffer, static_cast<std::size_t>(got));
        if (fd >= 0)
            ::close(fd);
    }
    ::close(folder);
    return seen;
}

// Temporary files of a save left in the folder of `path`.
std::vector<std::string> Leftovers(const std::string& path)
{
    std::vector<std::string> found;
    const std::string folder = std::filesystem::path(path).parent_path().string();
    if (DIR* entries = ::opendir(folder.empty() ? "." : folder.c_str())) {
        while (const dirent* entry = ::readdir(entries))
            if (std::string(entry->d_name).starts_with(".listok-"))
                found.push_back(entry->d_name);
        ::closedir(entries);
    }
    return found;
}

// "Class: message" of the error `action` raises, or "" when none.
std::string ErrorOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const Exception& error) {
        return std::string(error.ClassName()) + ": " + error.Message();
    }
    return "";
}

void WriteFile(const std::string& path, const std::string& bytes, mode_t mode = 0644)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    ::chmod(path.c_str(), mode);
}

struct stat StatOf(const std::string& path, bool followLinks = true)
{
    struct stat info {};
    const int status = followLinks ? ::stat(path.c_str(), &info) : ::lstat(path.c_str(), &info);
    EXPECT_EQ(status, 0) << path;
    return info;
}

// ---- setting the scene --------------------------------------------------------

const std::string kOld = "old content\r\nof the file";
const std::string kTheirs = "another window's text";

// A disk of its own for the target "story.txt", `old` already in it (no
// file when empty) and then exactly `room` bytes free. As root a 64 KiB
// tmpfs; otherwise an ordinary folder where, while the command runs, no file
// may grow past `fileLimit` bytes: the same failure at the same point.
std::string DiskWithRoom(Scene& s, const std::string& old, std::size_t room, rlim_t fileLimit)
{
    const std::string disk = s.In("disk");
    const bool small = CanMount() && s.Hold<SmallDisk>(disk, 64 * 1024).Mounted();
    if (!small)
        ::mkdir(disk.c_str(), 0755);
    s.target = s.shownPath = disk + "/story.txt";
    if (!old.empty())
        WriteFile(s.target, old);
    if (small)
        LeaveRoom(disk, room);
    else
        s.WhileActing<FileSizeLimit>(fileLimit);
    return disk;
}

// The same on a 4 MiB ext4 disk, which, unlike tmpfs, keeps the blocks a
// failed fallocate could reserve.
void Ext4DiskWithRoom(Scene& s, const std::string& old, std::size_t room)
{
    const std::string disk = s.In("ext4");
    if (!s.Hold<Ext4Disk>(disk, 4 << 20).Mounted()) {
        GTEST_SKIP() << "needs root, mkfs.ext4 and a loop device";
    }
    s.target = s.shownPath = disk + "/story.txt";
    WriteFile(s.target, old);
    LeaveRoom(disk, room);
}

// A read-only disk of its own holding `name` with `old` (nothing when empty).
void ReadOnlyDisk(Scene& s, const std::string& name, const std::string& old)
{
    SmallDisk& disk = s.Hold<SmallDisk>(s.In("read-only"), 64 * 1024);
    ASSERT_TRUE(disk.Mounted());
    s.target = s.shownPath = s.In("read-only/" + name);
    if (!old.empty())
        WriteFile(s.target, old);
    ASSERT_TRUE(disk.MakeReadOnly());
}

// The target `name` (with `old` in it, unless empty) in a folder without
// write permission, which gets it back when the scene ends.
void InFolderWithoutWritePermission(Scene& s, const std::string& name, const std::string& old)
{
    const std::string folder = s.In("closed");
    ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
    s.target = s.shownPath = folder + "/" + name;
    if (!old.empty())
        WriteFile(s.target, old, 0640);
    ::chmod(folder.c_str(), 0555);
    s.Hold<Undo>([folder] { ::chmod(folder.c_str(), 0755); });
    s.WhileActing<WithoutPrivileges>();
}

void LockedByAnotherWindow(Scene& s, int operation)
{
    s.Target("shared.txt");
    WriteFile(s.target, kTheirs);
    s.Hold<LockHolder>(s.target, operation);
}

// A socket's name, left in the folder once the socket is closed.
void MakeSocket(const std::string& path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(path.size(), sizeof address.sun_path);
    std::memcpy(address.sun_path, path.c_str(), path.size());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::close(fd);
    ASSERT_EQ(bound, 0);
}

// A text area of 10 bytes holding "kept", and `bytes` in the file `name`.
void SmallTextArea(Scene& s, const std::string& name, const std::string& bytes)
{
    s.capacity = 10;
    s.textBefore = "kept";
    s.Target(name);
    WriteFile(s.target, bytes);
}

// Folders of 200 characters under the scene's folder until the path with
// "/file.txt" behind it is at least `length` long; a longer one continues
// a shorter one.
std::string DeepFolder(const Scene& s, std::size_t length)
{
    std::string folder = s.folder;
    while (folder.size() + 9 < length)
        folder += "/" + std::string(200, 'd');
    return folder;
}

// ---- the matrix -----------------------------------------------------------------

enum Command { kSave, kOpen, kSaveAndReopen };
enum Needs { kNothing, kMounting };

struct FaultCase {
    const char* name;
    Needs needs;
    std::function<void(Scene&)> setup; // sets the target and what is around it
    Command command;
    Message message;                    // what the user is told
    FileAfter file;                     // the target afterwards
    std::string text;                   // the text area afterwards
    std::function<void(const Scene&)> alsoCheck = nullptr;

    friend void PrintTo(const FaultCase& c, std::ostream* out) { *out << c.name; }
};

const std::string kUserText = Scene{}.textBefore;
const std::string kBig(20000, 'n');

void OldFileIn(Scene& s, const std::string& name, mode_t mode = 0644)
{
    s.Target(name);
    WriteFile(s.target, kOld, mode);
}

const FaultCase kFaults[] = {
    // ---- the disk fills up ----
    {"DiskFullBeforeTheWrite", kNothing, [](Scene& s) { DiskWithRoom(s, kOld, 0, 0); },
     kSave, WriteError, Bytes(kOld), kUserText},
    {"DiskFullDuringTheWrite", kNothing,
     [](Scene& s) {
         DiskWithRoom(s, kOld, 8192, 8192);
         s.textBefore = kBig;
     },
     kSave, WriteError, Bytes(kOld), kBig},
    {"DiskFullDuringTheWriteOfAFileWithASecondName", kNothing,
     [](Scene& s) {
         const std::string disk = DiskWithRoom(s, std::string(8192, 'o'), 8192, 8192 + 8192);
         ASSERT_EQ(::link(s.target.c_str(), (disk + "/second.txt").c_str()), 0);
         s.textBefore = kBig;
     },
     kSave, WriteError, Bytes(std::string(8192, 'o')), kBig,
     [](const Scene& s) { EXPECT_EQ(Observe(s.In("disk/second.txt")), Bytes(std::string(8192, 'o'))); }},
    {"DiskFullDuringTheWriteOfAFileWithASecondNameOnExt4", kMounting,
     [](Scene& s) {
         Ext4DiskWithRoom(s, std::string(8192, 'o'), 8192);
         if (!testing::Test::IsSkipped()) {
             ASSERT_EQ(::link(s.target.c_str(), s.In("ext4/second.txt").c_str()), 0);
         }
         s.textBefore = kBig;
     },
     kSave, WriteError, Bytes(std::string(8192, 'o')), kBig,
     [](const Scene& s) { EXPECT_EQ(Observe(s.In("ext4/second.txt")), Bytes(std::string(8192, 'o'))); }},
    {"DiskFullAfterTheWriteTakesItsLastByte", kNothing,
     [](Scene& s) {
         DiskWithRoom(s, "", 16384, 16384);
         s.textBefore = std::string(16384, 'n');
     },
     kSave, NoMessage, Bytes(std::string(16384, 'n')), std::string(16384, 'n')},
    {"DiskFullAShorterTextOfAFileWithASecondNameFitsInPlace", kNothing,
     [](Scene& s) {
         const std::string disk = DiskWithRoom(s, std::string(8192, 'o'), 0, 8192);
         ASSERT_EQ(::link(s.target.c_str(), (disk + "/second.txt").c_str()), 0);
     },
     kSave, NoMessage, Bytes(kUserText), kUserText,
     [](const Scene& s) { EXPECT_EQ(Observe(s.In("disk/second.txt")), Bytes(kUserText)); }},
    // The same write failures injected by a file size limit, on any disk.
    {"WriteFailsPartWay", kNothing,
     [](Scene& s) {
         OldFileIn(s, "story.txt");
         s.textBefore = kBig;
         s.WhileActing<FileSizeLimit>(4096);
     },
     kSave, WriteError, Bytes(kOld), kBig},
    {"WriteFailsPartWayForAFileWithASecondName", kNothing,
     [](Scene& s) {
         OldFileIn(s, "story.txt");
         ASSERT_EQ(::link(s.target.c_str(), s.In("second.txt").c_str()), 0);
         s.textBefore = kBig;
         s.WhileActing<FileSizeLimit>(4096);
     },
     kSave, WriteError, Bytes(kOld), kBig,
     [](const Scene& s) { EXPECT_EQ(Observe(s.In("second.txt")), Bytes(kOld)); }},

    // ---- the folder ----
    {"FolderDoesNotExistSave", kNothing, [](Scene& s) { s.Target("no-such-folder/new.txt"); },
     kSave, CannotCreate("No such file or directory"), Absent, kUserText},
    {"FolderDoesNotExistOpen", kNothing, [](Scene& s) { s.Target("no-such-folder/old.txt"); },
     kOpen, CannotOpen("No such file or directory"), Absent, kUserText},
    {"FileDoesNotExistOpen", kNothing, [](Scene& s) { s.Target("vanished.txt"); },
     kOpen, CannotOpen("No such file or directory"), Absent, kUserText},
    {"RelativeNameIsShownAsTheFullCleanPath", kNothing,
     [](Scene& s) {
         s.target = "./sub/../no-such-folder/new.txt";
         s.shownPath = s.In("no-such-folder/new.txt");
     },
     kSave, CannotCreate("No such file or directory"), Absent, kUserText},
    {"FolderOnAReadOnlyDiskNewName", kMounting, [](Scene& s) { ReadOnlyDisk(s, "new.txt", ""); },
     kSave, CannotCreate("Read-only file system"), Absent, kUserText},
    {"FolderOnAReadOnlyDiskExistingFile", kMounting, [](Scene& s) { ReadOnlyDisk(s, "old.txt", kOld); },
     kSave, CannotCreate("Read-only file system"), Bytes(kOld), kUserText},
    {"FolderWithoutWritePermissionNewName", kNothing,
     [](Scene& s) { InFolderWithoutWritePermission(s, "new.txt", ""); },
     kSave, CannotCreate("Permission denied"), Absent, kUserText},
    {"FolderWithoutWritePermissionExistingFileIsWrittenInPlace", kNothing,
     [](Scene& s) { InFolderWithoutWritePermission(s, "old.txt", kOld); },
     kSave, NoMessage, Bytes(kUserText), kUserText,
     [](const Scene& s) { EXPECT_EQ(StatOf(s.target).st_mode & 07777, 0640u); }},

    // ---- the file's permissions ----
    // A file without write permission is read-only for root too.
    {"ReadOnlyFileSave", kNothing, [](Scene& s) { OldFileIn(s, "read-only.txt", 0444); },
     kSave, CannotCreate("Permission denied"), Bytes(kOld), kUserText,
     [](const Scene& s) { EXPECT_EQ(StatOf(s.target).st_mode & 07777, 0444u); }},
    {"ReadOnlyFileOpen", kNothing, [](Scene& s) { OldFileIn(s, "read-only.txt", 0444); },
     kOpen, NoMessage, Bytes(kOld), kOld},
    {"NoReadPermissionOpen", kNothing,
     [](Scene& s) {
         OldFileIn(s, "secret.txt", 0000);
         s.WhileActing<WithoutPrivileges>();
     },
     kOpen, CannotOpen("Permission denied"), Bytes(kOld), kUserText},
    // Save opens the file for reading and writing, so a file it may only
    // write is refused as a whole and kept.
    {"NoReadPermissionSave", kNothing,
     [](Scene& s) {
         OldFileIn(s, "write-only.txt", 0200);
         s.WhileActing<WithoutPrivileges>();
     },
     kSave, CannotCreate("Permission denied"), Bytes(kOld), kUserText},
    {"ModeOwnerAndGroupSurvive", kNothing,
     [](Scene& s) {
         OldFileIn(s, "kept.txt", 0640);
         if (::geteuid() == 0) {
             ASSERT_EQ(::chown(s.target.c_str(), 1234, 4321), 0);
         }
     },
     kSave, NoMessage, Bytes(kUserText), kUserText,
     [](const Scene& s) {
         const struct stat info = StatOf(s.target);
         EXPECT_EQ(info.st_mode & 07777, 0640u);
         EXPECT_EQ(info.st_uid, ::geteuid() == 0 ? 1234u : ::geteuid());
         EXPECT_EQ(info.st_gid, ::geteuid() == 0 ? 4321u : ::getegid());
     }},

    // ---- what the name is ----
    {"TargetIsAFolderSave", kNothing, [](Scene& s) { s.Target("folder"), ::mkdir(s.target.c_str(), 0755); },
     kSave, CannotCreate("Is a directory"), Still(FileAfter::kFolder), kUserText},
    {"TargetIsAFolderOpen", kNothing, [](Scene& s) { s.Target("folder"), ::mkdir(s.target.c_str(), 0755); },
     kOpen, CannotOpen("Is a directory"), Still(FileAfter::kFolder), kUserText},
    {"SymbolicLinkSaveWritesItsTarget", kNothing,
     [](Scene& s) {
         WriteFile(s.In("real.txt"), kOld, 0640);
         s.Target("link.txt");
         ASSERT_EQ(::symlink("real.txt", s.target.c_str()), 0);
     },
     kSave, NoMessage, Bytes(kUserText), kUserText,
     [](const Scene& s) {
         EXPECT_TRUE(S_ISLNK(StatOf(s.target, false).st_mode));
         EXPECT_EQ(Observe(s.In("real.txt")), Bytes(kUserText));
         EXPECT_EQ(StatOf(s.In("real.txt")).st_mode & 07777, 0640u);
     }},
    {"SymbolicLinkToNoFileSaveCreatesItsTarget", kNothing,
     [](Scene& s) {
         s.Target("link.txt");
         ASSERT_EQ(::symlink("created.txt", s.target.c_str()), 0);
     },
     kSave, NoMessage, Bytes(kUserText), kUserText,
     [](const Scene& s) {
         EXPECT_TRUE(S_ISLNK(StatOf(s.target, false).st_mode));
         EXPECT_EQ(Observe(s.In("created.txt")), Bytes(kUserText));
     }},
    {"SymbolicLinkOpenReadsItsTarget", kNothing,
     [](Scene& s) {
         WriteFile(s.In("real.txt"), kOld);
         s.Target("link.txt");
         ASSERT_EQ(::symlink("real.txt", s.target.c_str()), 0);
     },
     kOpen, NoMessage, Bytes(kOld), kOld},
    {"SymbolicLinkLoopSave", kNothing,
     [](Scene& s) {
         s.Target("loop.txt");
         ASSERT_EQ(::symlink("loop.txt", s.target.c_str()), 0);
     },
     kSave, CannotCreate("Too many levels of symbolic links"), Absent, kUserText},
    {"SymbolicLinkLoopOpen", kNothing,
     [](Scene& s) {
         s.Target("loop.txt");
         ASSERT_EQ(::symlink("loop.txt", s.target.c_str()), 0);
     },
     kOpen, CannotOpen("Too many levels of symbolic links"), Absent, kUserText},
    {"SecondHardLinkBothNamesSeeTheNewText", kNothing,
     [](Scene& s) {
         OldFileIn(s, "first.txt", 0604);
         ASSERT_EQ(::link(s.target.c_str(), s.In("second.txt").c_str()), 0);
     },
     kSave, NoMessage, Bytes(kUserText), kUserText,
     [](const Scene& s) {
         EXPECT_EQ(Observe(s.In("second.txt")), Bytes(kUserText));
         EXPECT_EQ(StatOf(s.target).st_nlink, 2u);
         EXPECT_EQ(StatOf(s.target).st_mode & 07777, 0604u);
     }},
    {"FifoSave", kNothing, [](Scene& s) { s.Target("fifo"), ::mkfifo(s.target.c_str(), 0600); },
     kSave, CannotCreate("Not a regular file"), Still(FileAfter::kFifo), kUserText},
    {"FifoOpen", kNothing, [](Scene& s) { s.Target("fifo"), ::mkfifo(s.target.c_str(), 0600); },
     kOpen, CannotOpen("Not a regular file"), Still(FileAfter::kFifo), kUserText},
    // Relative: a socket's name is short, and the folder's may not be.
    {"SocketSave", kNothing, [](Scene& s) { s.target = "socket", s.shownPath = s.In("socket"), MakeSocket("socket"); },
     kSave, CannotCreate("Not a regular file"), Still(FileAfter::kSocket), kUserText},
    {"SocketOpen", kNothing, [](Scene& s) { s.target = "socket", s.shownPath = s.In("socket"), MakeSocket("socket"); },
     kOpen, CannotOpen("Not a regular file"), Still(FileAfter::kSocket), kUserText},
    {"CharacterDeviceSave", kNothing, [](Scene& s) { s.target = s.shownPath = "/dev/null"; },
     kSave, CannotCreate("Not a regular file"), Still(FileAfter::kCharDevice), kUserText},
    {"CharacterDeviceOpen", kNothing, [](Scene& s) { s.target = s.shownPath = "/dev/null"; },
     kOpen, CannotOpen("Not a regular file"), Still(FileAfter::kCharDevice), kUserText},

    // ---- another window ----
    {"SaveWhileAnotherWindowSavesIt", kNothing, [](Scene& s) { LockedByAnotherWindow(s, LOCK_EX); },
     kSave, CannotCreate("Resource temporarily unavailable"), Bytes(kTheirs), kUserText},
    {"SaveWhileAnotherWindowReadsIt", kNothing, [](Scene& s) { LockedByAnotherWindow(s, LOCK_SH); },
     kSave, CannotCreate("Resource temporarily unavailable"), Bytes(kTheirs), kUserText},
    {"OpenWhileAnotherWindowSavesIt", kNothing, [](Scene& s) { LockedByAnotherWindow(s, LOCK_EX); },
     kOpen, CannotOpen("Resource temporarily unavailable"), Bytes(kTheirs), kUserText},
    {"OpenWhileAnotherWindowReadsIt", kNothing, [](Scene& s) { LockedByAnotherWindow(s, LOCK_SH); },
     kOpen, NoMessage, Bytes(kTheirs), kTheirs},

    // ---- the file changes as it is read: the text is the file as it was
    // when opened, or there is no text at all ----
    {"FileShrinksWhileRead", kNothing,
     [](Scene& s) {
         s.Target("shrinking.txt");
         WriteFile(s.target, "0123456789");
         s.WhileActing<WhenOpenedForReading>([](const std::string& name) { EXPECT_EQ(::truncate(name.c_str(), 4), 0); });
     },
     kOpen, ReadError, Bytes("0123"), kUserText},
    {"FileGrowsWhileRead", kNothing,
     [](Scene& s) {
         s.Target("growing.txt");
         WriteFile(s.target, "0123456789");
         s.WhileActing<WhenOpenedForReading>(
             [](const std::string& name) { std::ofstream(name, std::ios::binary | std::ios::app) << "\r\nmore"; });
     },
     kOpen, NoMessage, Bytes("0123456789\r\nmore"), "0123456789"},
    {"FileRemovedWhileRead", kNothing,
     [](Scene& s) {
         OldFileIn(s, "removed.txt");
         s.WhileActing<WhenOpenedForReading>([](const std::string& name) { EXPECT_EQ(::unlink(name.c_str()), 0); });
     },
     kOpen, NoMessage, Absent, kOld},
    {"FileReplacedWhileRead", kNothing,
     [](Scene& s) {
         OldFileIn(s, "replaced.txt");
         s.WhileActing<WhenOpenedForReading>([](const std::string& name) {
             WriteFile(name + ".new", kTheirs);
             EXPECT_EQ(::rename((name + ".new").c_str(), name.c_str()), 0);
         });
     },
     kOpen, NoMessage, Bytes(kTheirs), kOld},

    // ---- the text area's capacity (10 bytes here) ----
    {"FileOverTheCapacity", kNothing, [](Scene& s) { SmallTextArea(s, "big.txt", "0123456789A"); },
     kOpen, OverCapacity, Bytes("0123456789A"), "kept"},
    {"LineBreaksOverTheCapacityOnceTheyAreCrLf", kNothing, [](Scene& s) { SmallTextArea(s, "big.txt", "\n\n\n\n\n\n"); },
     kOpen, OverCapacity, Bytes("\n\n\n\n\n\n"), "kept"},
    {"FileAtTheCapacity", kNothing, [](Scene& s) { SmallTextArea(s, "full.txt", "0123456789"); },
     kOpen, NoMessage, Bytes("0123456789"), "0123456789"},
    {"WhatLiesBehindANulIsNotCounted", kNothing,
     [](Scene& s) { SmallTextArea(s, "nul.txt", "short\0"s + std::string(100, 'x')); },
     kOpen, NoMessage, Bytes("short\0"s + std::string(100, 'x')), "short"},

    // ---- long and odd names, saved and opened again; relative ones from
    // the working folder, so that a leading dash leads ----
    {"NameOf255Characters", kNothing, [](Scene& s) { s.Target(std::string(255, 'n')); },
     kSaveAndReopen, NoMessage, Bytes(kUserText), kUserText},
    {"NameOf256CharactersSave", kNothing, [](Scene& s) { s.Target(std::string(256, 'n')); },
     kSave, CannotCreate("File name too long"), Absent, kUserText},
    {"NameOf256CharactersOpen", kNothing, [](Scene& s) { s.Target(std::string(256, 'n')); },
     kOpen, CannotOpen("File name too long"), Absent, kUserText},
    {"PathOf3000Characters", kNothing,
     [](Scene& s) {
         const std::string folder = DeepFolder(s, 3000);
         std::filesystem::create_directories(folder);
         s.target = s.shownPath = folder + "/file.txt";
         ASSERT_GE(s.target.size(), 3000u);
     },
     kSaveAndReopen, NoMessage, Bytes(kUserText), kUserText},
    {"PathOf5000CharactersSave", kNothing,
     [](Scene& s) {
         std::filesystem::create_directories(DeepFolder(s, 3000));
         s.target = s.shownPath = DeepFolder(s, 5000) + "/file.txt";
     },
     kSave, CannotCreate("File name too long"), Absent, kUserText},
    {"PathOf5000CharactersOpen", kNothing,
     [](Scene& s) {
         std::filesystem::create_directories(DeepFolder(s, 3000));
         s.target = s.shownPath = DeepFolder(s, 5000) + "/file.txt";
     },
     kOpen, CannotOpen("File name too long"), Absent, kUserText},
    {"NameWithSpaces", kNothing, [](Scene& s) { s.target = " with  spaces .txt"; },
     kSaveAndReopen, NoMessage, Bytes(kUserText), kUserText},
    {"NameWithQuotes", kNothing, [](Scene& s) { s.target = "quotes \"double\" and 'single'.txt"; },
     kSaveAndReopen, NoMessage, Bytes(kUserText), kUserText},
    {"NameWithANewline", kNothing, [](Scene& s) { s.target = "new\nline.txt"; },
     kSaveAndReopen, NoMessage, Bytes(kUserText), kUserText},
    {"NameWithLeadingDashes", kNothing, [](Scene& s) { s.target = "--leading-dashes.txt"; },
     kSaveAndReopen, NoMessage, Bytes(kUserText), kUserText},
    {"NameWithInvalidUtf8", kNothing, [](Scene& s) { s.target = "invalid \xff\xfe\xc3 utf-8.txt"; },
     kSaveAndReopen, NoMessage, Bytes(kUserText), kUserText},
    {"NameInCyrillic", kNothing, [](Scene& s) { s.target = "кириллица.txt"; },
     kSaveAndReopen, NoMessage, Bytes(kUserText), kUserText},
};

class FaultMatrixTest : public ::testing::TestWithParam<FaultCase> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.Valid());
        workingFolder = std::filesystem::current_path();
        scene.folder = folder.Path();
        std::filesystem::current_path(scene.folder);
    }
    void TearDown() override { std::filesystem::current_path(workingFolder); }

    TemporaryFolder folder;
    std::filesystem::path workingFolder;
    Scene scene;
    TMemo memo{nullptr};
};

TEST_P(FaultMatrixTest, MessageFileAndTextAfterwards)
{
    const FaultCase& c = GetParam();
    if (c.needs == kMounting && !CanMount()) {
        GTEST_SKIP() << "needs a file system of its own, which only root can mount";
    }
    Scene& s = scene;
    ASSERT_NO_FATAL_FAILURE(c.setup(s));
    if (IsSkipped())
        return;
    if (s.capacity != 0)
        memo.SetCapacity(s.capacity);
    ASSERT_TRUE(memo.SetTextBuf(s.textBefore.c_str()));

    const std::string error = ErrorOf([&] {
        if (c.command != kOpen)
            SaveTextFile(memo, s.target);
        if (c.command == kSaveAndReopen)
            memo.ClearText();
        if (c.command != kSave)
            LoadTextFile(memo, s.target);
    });
    s.EndAction();

    EXPECT_EQ(error, c.message.WithClassFor(s));
    EXPECT_EQ(Observe(s.target), c.file);
    EXPECT_TRUE(memo.GetText() == c.text) << "the text is " << Shown(memo.GetText()) << ", not " << Shown(c.text);
    EXPECT_EQ(Leftovers(s.target), std::vector<std::string>{}) << "a temporary file stayed beside the target";
    if (c.alsoCheck)
        c.alsoCheck(s);
}

INSTANTIATE_TEST_SUITE_P(OpenAndSave, FaultMatrixTest, testing::ValuesIn(kFaults),
                         [](const testing::TestParamInfo<FaultCase>& info) { return std::string(info.param.name); });

// ---- through the window ---------------------------------------------------------
// The same faults met by the toolbar's Open and Save: the error reaches the
// error box, and the caption names the document only when the command
// succeeded (or, for Open, found no file to read).

enum CaptionAfter { kUnchanged, kTheTarget };

struct WindowCase {
    const char* name;
    std::function<void(Scene&)> setup;
    Command command; // kOpen or kSave
    Message message;
    FileAfter file;
    std::string text;
    CaptionAfter caption;

    friend void PrintTo(const WindowCase& c, std::ostream* out) { *out << c.name; }
};

const WindowCase kWindowFaults[] = {
    {"SaveOnAFullDisk",
     [](Scene& s) {
         DiskWithRoom(s, kOld, 8192, 8192);
         s.textBefore = kBig;
     },
     kSave, WriteError, Bytes(kOld), kBig, kUnchanged},
    {"SaveOverAReadOnlyFile", [](Scene& s) { OldFileIn(s, "read-only.txt", 0444); },
     kSave, CannotCreate("Permission denied"), Bytes(kOld), kUserText, kUnchanged},
    {"SaveWhileAnotherWindowReadsIt", [](Scene& s) { LockedByAnotherWindow(s, LOCK_SH); },
     kSave, CannotCreate("Resource temporarily unavailable"), Bytes(kTheirs), kUserText, kUnchanged},
    {"SaveThroughASymbolicLinkNamesTheLink",
     [](Scene& s) {
         WriteFile(s.In("real.txt"), kOld);
         s.Target("link.txt");
         ASSERT_EQ(::symlink("real.txt", s.target.c_str()), 0);
     },
     kSave, NoMessage, Bytes(kUserText), kUserText, kTheTarget},
    // The dialog has taken the name, then the file goes before it is read:
    // there is nothing to read, and the document takes the name.
    {"OpenAFileThatVanishesAfterTheDialog",
     [](Scene& s) {
         OldFileIn(s, "vanishing.txt");
         s.onceConfirmed = [&s] { ::unlink(s.target.c_str()); };
     },
     kOpen, NoMessage, Absent, kUserText, kTheTarget},
    {"OpenWhileAnotherWindowSavesIt", [](Scene& s) { LockedByAnotherWindow(s, LOCK_EX); },
     kOpen, CannotOpen("Resource temporarily unavailable"), Bytes(kTheirs), kUserText, kUnchanged},
    {"OpenAFifo", [](Scene& s) { s.Target("fifo"), ::mkfifo(s.target.c_str(), 0600); },
     kOpen, CannotOpen("Not a regular file"), Still(FileAfter::kFifo), kUserText, kUnchanged},
    {"OpenAFileOverTheCapacity", [](Scene& s) { SmallTextArea(s, "big.txt", "0123456789A"); },
     kOpen, OverCapacity, Bytes("0123456789A"), "kept", kUnchanged},
    {"OpenAFileThatShrinksWhileRead",
     [](Scene& s) {
         s.Target("shrinking.txt");
         WriteFile(s.target, "0123456789");
         s.WhileActing<WhenOpenedForReading>([](const std::string& name) { EXPECT_EQ(::truncate(name.c_str(), 4), 0); });
     },
     kOpen, ReadError, Bytes("0123"), kUserText, kUnchanged},
};

class WindowFaultTest : public MainWindowTest, public ::testing::WithParamInterface<WindowCase> {
protected:
    Scene scene;
};

TEST_P(WindowFaultTest, ErrorBoxFileTextAndCaptionAfterwards)
{
    const WindowCase& c = GetParam();
    Scene& s = scene;
    s.folder = folder.path().toStdString();
    ASSERT_NO_FATAL_FAILURE(c.setup(s));
    if (s.capacity != 0)
        Form1->Memo1->SetCapacity(s.capacity);
    ASSERT_TRUE(Form1->Memo1->SetTextBuf(s.textBefore.c_str()));
    const std::string captionBefore = Form1->Caption();

    TSpeedButton* button = c.command == kOpen ? Form1->BtnOpen : Form1->BtnSave;
    WithModal<QFileDialog>(
        [&](QFileDialog& dialog) {
            TypeNameAndConfirm(dialog, s.target);
            if (s.onceConfirmed)
                s.onceConfirmed();
        },
        [&] { CallEvent(button->OnClick, button); });
    s.EndAction();

    const std::vector<std::string> expectedErrors =
        c.message.className.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.message.For(s)};
    EXPECT_EQ(shownErrors, expectedErrors);
    EXPECT_EQ(Observe(s.target), c.file);
    EXPECT_TRUE(Form1->Memo1->GetText() == c.text)
        << "the text is " << Shown(Form1->Memo1->GetText()) << ", not " << Shown(c.text);
    EXPECT_EQ(Form1->Caption(), c.caption == kTheTarget ? s.target : captionBefore);
    EXPECT_EQ(Leftovers(s.target), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(OpenAndSave, WindowFaultTest, testing::ValuesIn(kWindowFaults),
                         [](const testing::TestParamInfo<WindowCase>& info) { return std::string(info.param.name); });

} // namespace

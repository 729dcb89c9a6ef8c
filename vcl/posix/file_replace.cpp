// Replacing a file's content without ever losing the old content to a
// failure that can be seen coming.

#include "vcl/exceptions.h"
#include "vcl/file_access.h"
#include "vcl/file_errors.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <span>
#include <vector>

#include <climits>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

namespace {

using Pieces = std::span<const std::string_view>;

struct Target {
    std::string path; // the file finally named, symbolic links followed
    bool exists = false;
    struct stat info {};
};

class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    ~Descriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    // Closes now; false when the system reports a failure of the close.
    bool Close()
    {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

[[noreturn]] void CreateFailed(const std::string& name, const std::string& description)
{
    throw EFCreateError(FileFailure("Cannot create file", name, description));
}

[[noreturn]] void CreateFailed(const std::string& name, int error)
{
    CreateFailed(name, SystemErrorText(error));
}

[[noreturn]] void WriteFailed()
{
    throw EWriteError("Stream write error");
}

// Follows a chain of symbolic links to the path they finally name (which
// need not exist yet); a loop is left for open to report.
std::string FollowLinks(const std::string& name)
{
    std::filesystem::path path = name;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat info {};
        std::error_code error;
        if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            break;
        const std::filesystem::path target = std::filesystem::read_symlink(path, error);
        if (error)
            break;
        path = target.is_absolute() ? target : path.parent_path() / target;
    }
    return path.string();
}

std::string FolderOf(const std::string& path)
{
    const std::string folder = std::filesystem::path(path).parent_path().string();
    return folder.empty() ? "." : folder;
}

mode_t NewFileMode()
{
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "Umask:") {
            unsigned mask = 022;
            status >> std::oct >> mask;
            return static_cast<mode_t>(0666 & ~mask);
        }
    }
    return 0644;
}

std::size_t TotalSize(Pieces pieces)
{
    std::size_t size = 0;
    for (const std::string_view piece : pieces)
        size += piece.size();
    return size;
}

// Writes the pieces one after another from the file's start, as many in one
// request as the system takes.
bool WriteAll(int fd, Pieces pieces)
{
    std::size_t next = 0; // the first piece not yet written whole
    std::size_t skip = 0; // how much of it is written
    off_t at = 0;
    std::vector<iovec> batch;
    while (next < pieces.size()) {
        batch.clear();
        for (std::size_t i = next; i < pieces.size() && batch.size() < IOV_MAX; ++i) {
            const std::string_view piece = pieces[i].substr(i == next ? skip : 0);
            if (!piece.empty())
                batch.push_back({const_cast<char*>(piece.data()), piece.size()});
        }
        if (batch.empty())
            return true;
        const ssize_t wrote = ::pwritev(fd, batch.data(), static_cast<int>(batch.size()), at);
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0)
            return false;
        at += wrote;
        auto left = static_cast<std::size_t>(wrote);
        while (next < pieces.size() && left >= pieces[next].size() - skip) {
            left -= pieces[next].size() - skip;
            ++next;
            skip = 0;
        }
        skip += left;
    }
    return true;
}

bool InOurGroups(gid_t group)
{
    if (group == ::getegid())
        return true;
    std::vector<gid_t> groups(static_cast<std::size_t>(::getgroups(0, nullptr)) + 1);
    const int count = ::getgroups(static_cast<int>(groups.size()), groups.data());
    for (int i = 0; i < count; ++i)
        if (groups[static_cast<std::size_t>(i)] == group)
            return true;
    return false;
}

// A rename loses nothing when the file has no other names, its owner and
// group can be given to the new file, and the folder lets us create files.
// The folder is asked with the rights this process acts with (effective
// user, group and capabilities), not those of the user who started it.
bool RenameKeepsEverything(const Target& target)
{
    if (!target.exists)
        return true;
    const bool root = ::geteuid() == 0;
    return target.info.st_nlink == 1 && ::faccessat(AT_FDCWD, FolderOf(target.path).c_str(), W_OK, AT_EACCESS) == 0 &&
           (root || (target.info.st_uid == ::geteuid() && InOurGroups(target.info.st_gid)));
}

// Writes a flushed temporary file beside the target and renames it over the
// target. False (nothing changed) when the new file's owner cannot be set.
bool ReplaceByRename(const std::string& name, const Target& target, Pieces bytes)
{
    std::string temporary = FolderOf(target.path) + "/.listok-XXXXXX";
    Descriptor file(::mkostemp(temporary.data(), O_CLOEXEC));
    if (file.get() < 0)
        CreateFailed(name, errno);
    auto discard = [&] { ::unlink(temporary.c_str()); };
    const mode_t mode = target.exists ? (target.info.st_mode & 07777) : NewFileMode();
    const bool owned = !target.exists || ::fchown(file.get(), target.info.st_uid, target.info.st_gid) == 0;
    if (!owned || ::fchmod(file.get(), mode) != 0) {
        discard();
        return false;
    }
    if (!WriteAll(file.get(), bytes) || ::fsync(file.get()) != 0 || !file.Close()) {
        discard();
        WriteFailed();
    }
    if (::rename(temporary.c_str(), target.path.c_str()) != 0) {
        const int error = errno;
        discard();
        CreateFailed(name, error);
    }
    Descriptor folder(::open(FolderOf(target.path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.get() >= 0)
        ::fsync(folder.get());
    return true;
}

// Overwrites the open file, after reserving its new size so that a full
// disk fails before the first byte is touched.
void ReplaceInPlace(int fd, const Target& target, Pieces bytes)
{
    const auto size = static_cast<off_t>(TotalSize(bytes));
    if (size > target.info.st_size && ::fallocate(fd, 0, 0, size) != 0 && errno != EOPNOTSUPP && errno != ENOSYS) {
        // Some file systems (ext4) keep what they could reserve before the
        // disk ran full and lengthen the file by it with zero bytes: the
        // file gets its old size back, so it is exactly as it was.
        [[maybe_unused]] const int restored = ::ftruncate(fd, target.info.st_size);
        WriteFailed();
    }
    if (!WriteAll(fd, bytes) || ::ftruncate(fd, size) != 0 || ::fsync(fd) != 0)
        WriteFailed();
}

// Opens an existing target for writing and locks it against other windows.
int OpenLocked(const std::string& name, const Target& target)
{
    if (S_ISDIR(target.info.st_mode))
        CreateFailed(name, EISDIR);
    if (!S_ISREG(target.info.st_mode))
        CreateFailed(name, NotRegularFileText);
    // A file without any write permission is read-only, for everyone.
    if ((target.info.st_mode & 0222) == 0)
        CreateFailed(name, EACCES);
    const int fd = ::open(target.path.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        CreateFailed(name, errno);
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        CreateFailed(name, error);
    }
    return fd;
}

} // namespace

void ReplaceFileContents(const std::string& name, std::string_view bytes)
{
    ReplaceFileContents(name, std::span<const std::string_view>(&bytes, 1));
}

void ReplaceFileContents(const std::string& name, std::span<const std::string_view> bytes)
{
    Target target;
    target.path = FollowLinks(name);
    target.exists = ::stat(target.path.c_str(), &target.info) == 0;
    if (!target.exists && errno != ENOENT)
        CreateFailed(name, errno);
    const Descriptor locked(target.exists ? OpenLocked(name, target) : -1);
    if (RenameKeepsEverything(target) && ReplaceByRename(name, target, bytes))
        return;
    if (!target.exists)
        CreateFailed(name, errno);
    ReplaceInPlace(locked.get(), target, bytes);
}

#pragma once
// The stage on which Open and Save meet their faults: a temporary folder,
// and what a case may put around it (small or read-only disks, another
// window holding a lock, a size limit, a process without its privileges, a
// file that changes as it is read). Everything set up here is undone when
// the scene ends, also when the test fails: no mount, process or limit stays.

#include "vcl/file_access.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <fcntl.h>
#include <linux/capability.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

// ---- things a scene holds ---------------------------------------------------

// A tmpfs of its own, mounted while the object lives (only root can).
class SmallDisk {
public:
    SmallDisk(const std::string& path, std::size_t bytes) : path_(path)
    {
        ::mkdir(path.c_str(), 0755);
        mounted_ = ::mount("tmpfs", path.c_str(), "tmpfs", 0, ("size=" + std::to_string(bytes)).c_str()) == 0;
    }
    ~SmallDisk()
    {
        if (mounted_)
            ::umount2(path_.c_str(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool Mounted() const { return mounted_; }
    bool MakeReadOnly() { return ::mount("tmpfs", path_.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) == 0; }

private:
    std::string path_;
    bool mounted_ = false;
};

// Runs a program quietly; true when it ran and succeeded.
inline bool RunQuietly(std::vector<std::string> arguments)
{
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    ::posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = -1;
    const int failed = ::posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    ::posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    return failed == 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// An ext4 file system of `bytes` in an image file beside `path`, mounted at
// `path` through a loop device while the object lives (the loop device goes
// with the mount). Needs root, mkfs.ext4 and a free loop device.
class Ext4Disk {
public:
    Ext4Disk(const std::string& path, std::size_t bytes) : path_(path)
    {
        const std::string image = path + ".img";
        ::mkdir(path.c_str(), 0755);
        const int fd = ::open(image.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        const bool sized = fd >= 0 && ::ftruncate(fd, static_cast<off_t>(bytes)) == 0;
        if (fd >= 0)
            ::close(fd);
        mounted_ = sized && ::geteuid() == 0 && RunQuietly({"mkfs.ext4", "-q", "-F", image}) &&
                   RunQuietly({"mount", "-o", "loop", image, path});
    }
    ~Ext4Disk()
    {
        if (mounted_)
            ::umount2(path_.c_str(), MNT_DETACH);
    }
    Ext4Disk(const Ext4Disk&) = delete;
    Ext4Disk& operator=(const Ext4Disk&) = delete;

    bool Mounted() const { return mounted_; }

private:
    std::string path_;
    bool mounted_ = false;
};

// Fills the disk holding `folder`, then frees `room` bytes (whole pages) of
// the filling.
inline void LeaveRoom(const std::string& folder, std::size_t room)
{
    const std::string filler = folder + "/filler";
    const int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    const std::string page(4096, 'f');
    off_t filled = 0;
    for (ssize_t wrote; (wrote = ::write(fd, page.data(), page.size())) > 0;)
        filled += wrote;
    const bool enough = filled >= static_cast<off_t>(room);
    const bool freed = enough && ::ftruncate(fd, filled - static_cast<off_t>(room)) == 0 && ::fsync(fd) == 0;
    ::close(fd);
    ASSERT_TRUE(enough) << "the disk is too small for the room asked";
    ASSERT_TRUE(freed);
}

// True where this process can mount a file system of its own.
inline bool CanMount()
{
    static const bool can = [] {
        if (::geteuid() != 0)
            return false;
        char probe[] = "/tmp/listok-mount-probe-XXXXXX";
        if (::mkdtemp(probe) == nullptr)
            return false;
        bool mounted = false;
        {
            SmallDisk disk(probe, 4096);
            mounted = disk.Mounted();
        }
        ::rmdir(probe);
        return mounted;
    }();
    return can;
}

// While alive, no file may grow past `bytes`: writing further fails with
// EFBIG, as writing on a full disk fails with ENOSPC.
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
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit saved_{};
    void (*previous_)(int) = nullptr;
};

// While alive, this thread is bound by permission bits as an ordinary user
// is: as root it gives up (from its effective set only, so it can take them
// back) the capabilities that pass over them. Threads it starts meanwhile
// (Open and Save do their file work on one) inherit that; threads already
// running keep theirs.
class WithoutPrivileges {
public:
    WithoutPrivileges()
    {
        if (::syscall(SYS_capget, &header_, saved_) != 0)
            return;
        __user_cap_data_struct lowered[2];
        std::memcpy(lowered, saved_, sizeof lowered);
        for (const int capability : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER})
            lowered[capability / 32].effective &= ~(1u << (capability % 32));
        dropped_ = ::syscall(SYS_capset, &header_, lowered) == 0;
    }
    ~WithoutPrivileges()
    {
        if (dropped_)
            ::syscall(SYS_capset, &header_, saved_);
    }
    WithoutPrivileges(const WithoutPrivileges&) = delete;
    WithoutPrivileges& operator=(const WithoutPrivileges&) = delete;

private:
    __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct saved_[2]{};
    bool dropped_ = false;
};

// Another process holding the file's lock, as another window of this
// program does while it saves (LOCK_EX) or reads (LOCK_SH) the file.
class LockHolder {
public:
    LockHolder(const std::string& path, int operation)
    {
        int ready[2];
        if (::pipe(ready) != 0) {
            ADD_FAILURE() << "no pipe";
            return;
        }
        child_ = ::fork();
        if (child_ == 0) {
            // Only async-signal-safe calls from here: the parent has threads.
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
            const char held = fd >= 0 && ::flock(fd, operation) == 0 ? 'y' : 'n';
            [[maybe_unused]] const ssize_t told = ::write(ready[1], &held, 1);
            for (;;)
                ::pause();
        }
        ::close(ready[1]);
        char held = 'n';
        [[maybe_unused]] const ssize_t got = ::read(ready[0], &held, 1);
        ::close(ready[0]);
        EXPECT_EQ(held, 'y') << "the other process could not lock " << path;
    }
    ~LockHolder()
    {
        if (child_ > 0) {
            ::kill(child_, SIGKILL);
            ::waitpid(child_, nullptr, 0);
        }
    }
    LockHolder(const LockHolder&) = delete;
    LockHolder& operator=(const LockHolder&) = delete;

private:
    pid_t child_ = -1;
};

// While alive, `change` runs on the file's name each time a file has been
// opened for reading and its size taken, before a byte of it is read.
class WhenOpenedForReading {
public:
    explicit WhenOpenedForReading(std::function<void(const std::string&)> change)
    {
        Change() = std::move(change);
        ReadableFileOpenedHookForTests = [](const std::string& name) { Change()(name); };
    }
    ~WhenOpenedForReading()
    {
        ReadableFileOpenedHookForTests = nullptr;
        Change() = nullptr;
    }
    WhenOpenedForReading(const WhenOpenedForReading&) = delete;
    WhenOpenedForReading& operator=(const WhenOpenedForReading&) = delete;

private:
    static std::function<void(const std::string&)>& Change()
    {
        static std::function<void(const std::string&)> change;
        return change;
    }
};

// Runs `undo` when it ends.
class Undo {
public:
    explicit Undo(std::function<void()> undo) : undo_(std::move(undo)) {}
    ~Undo() { undo_(); }
    Undo(const Undo&) = delete;
    Undo& operator=(const Undo&) = delete;

private:
    std::function<void()> undo_;
};

// A fresh folder under the system's temporary folder, removed with all it
// holds, byte-exact names included (Qt's own removal skips names that are
// not valid in the locale's encoding).
class TemporaryFolder {
public:
    TemporaryFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "listok-tests-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr)
            path_ = pattern;
    }
    ~TemporaryFolder()
    {
        std::error_code ignored;
        if (!path_.empty())
            std::filesystem::remove_all(path_, ignored);
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    bool Valid() const { return !path_.empty(); }
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

// ---- the scene ----------------------------------------------------------------

struct Scene {
    std::string folder;    // a fresh folder of the test's own, absolute
    std::string target;    // the name given to Save or Open
    std::string shownPath; // the full path an error message names
    std::string textBefore = "the user's text\r\nline two";
    std::size_t capacity = 0;           // the text area's, when not 0
    std::function<void()> onceConfirmed; // window cases: runs when the dialog has taken the name

    // Held until the scene ends (disks, other processes), and held only
    // while the command runs (limits, lowered privileges, read hooks). The
    // later ones go first.
    std::vector<std::shared_ptr<void>> held;
    std::vector<std::shared_ptr<void>> whileActing;

    ~Scene()
    {
        whileActing.clear();
        while (!held.empty())
            held.pop_back();
    }

    std::string In(const std::string& name) const { return folder + "/" + name; }
    // Makes In(name) the target; messages name it as it stands.
    void Target(const std::string& name) { target = shownPath = In(name); }

    template <class T, class... Args> T& Hold(Args&&... args)
    {
        auto thing = std::make_shared<T>(std::forward<Args>(args)...);
        held.push_back(thing);
        return *thing;
    }
    template <class T, class... Args> void WhileActing(Args&&... args)
    {
        whileActing.push_back(std::make_shared<T>(std::forward<Args>(args)...));
    }
    void EndAction()
    {
        while (!whileActing.empty())
            whileActing.pop_back();
    }
};

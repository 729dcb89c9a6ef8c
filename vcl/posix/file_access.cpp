/*
 * Builds the user-facing text for file failures and opens files for reading. SystemErrorText and
 * ExpandFileName feed FileFailure, which produces messages such as: Cannot open file
 * "/home/u/a.txt". No such file or directory. ReadableFile checks the path, opens it, takes a
 * shared lock and records the size, all before any read. ReadAt then reads by offset, so it never
 * depends on a file position. NewFileBuffer gives an empty string whose capacity is already
 * reserved.
 */
#include "vcl/file_access.h"

#include "vcl/exceptions.h"
#include "vcl/file_errors.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

// Called with the name after each open succeeds; null means nothing is called.
void (*ReadableFileOpenedHookForTests)(const std::string& name) = nullptr;

std::string SystemErrorText(int error)
{
    std::string text = std::strerror(error);
    // Trims trailing spaces, periods and control characters, so a text ending ".\n" loses both and
    // FileFailure's own ". " is never doubled.
    while (!text.empty()) {
        const unsigned char last = static_cast<unsigned char>(text.back());
        if (last != ' ' && last != '.' && last >= 0x20 && last != 0x7F)
            break;
        text.pop_back();
    }
    return text;
}

std::string ExpandFileName(const std::string& name)
{
    std::error_code ignored;
    // On failure absolute yields an empty path, so the result is then empty rather than an
    // exception.
    return std::filesystem::absolute(name, ignored).lexically_normal().string();
}

std::string FileFailure(const char* what, const std::string& name, const std::string& description)
{
    return std::string(what) + " \"" + ExpandFileName(name) + "\". " + description;
}

std::string NewFileBuffer(std::size_t capacity)
{
    std::string buffer;
    buffer.reserve(capacity);
#ifdef MADV_HUGEPAGE
    // A buffer this large is a mapping of its own, not yet touched: the
    // advice (where huge pages are on "madvise", as on many systems) covers
    // the whole 2 MiB pages inside it. Without it nothing changes but speed.
    constexpr std::uintptr_t hugePage = std::uintptr_t{2} << 20;
    // Only capacities of at least 4 MiB. For example, begin 1 MiB and capacity 4 MiB give first 2
    // MiB and last 4 MiB, so one aligned 2 MiB page is advised.
    if (capacity >= 2 * hugePage) {
        const auto begin = reinterpret_cast<std::uintptr_t>(buffer.data());
        const std::uintptr_t first = (begin + hugePage - 1) & ~(hugePage - 1);
        const std::uintptr_t last = (begin + capacity) & ~(hugePage - 1);
        if (last > first)
            ::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
    }
#endif
    return buffer;
}

ReadableFile::ReadableFile(const std::string& name)
{
    auto fail = [&](const std::string& description) {
        // Closes the descriptor only when it was already opened.
        if (fd_ >= 0)
            ::close(fd_);
        throw EFOpenError(FileFailure("Cannot open file", name, description));
    };
    // Checked before opening, so that a FIFO or a device is never opened.
    struct stat info {};
    if (::stat(name.c_str(), &info) != 0)
        fail(SystemErrorText(errno));
    if (!S_ISREG(info.st_mode))
        fail(S_ISDIR(info.st_mode) ? SystemErrorText(EISDIR) : NotRegularFileText);
    // O_NONBLOCK keeps the open from waiting if the path was swapped for a FIFO after the stat.
    fd_ = ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd_ < 0)
        fail(SystemErrorText(errno));
    // Checked again on the opened descriptor, since the path may have changed between stat and
    // open.
    if (::fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode))
        fail(NotRegularFileText);
    // Non-blocking, so it fails at once while ReplaceFileContents holds its exclusive lock.
    if (::flock(fd_, LOCK_SH | LOCK_NB) != 0)
        fail(SystemErrorText(errno));
    // The size as it was at open; later growth is not seen.
    size_ = static_cast<std::uint64_t>(info.st_size);
    if (ReadableFileOpenedHookForTests != nullptr)
        ReadableFileOpenedHookForTests(name);
}

ReadableFile::~ReadableFile()
{
    ::close(fd_);
}

void ReadableFile::ReadAt(char* buffer, std::size_t count, std::uint64_t offset)
{
    std::size_t done = 0;
    while (done < count) {
        const ssize_t got = ::pread(fd_, buffer + done, count - done, static_cast<off_t>(offset + done));
        if (got < 0 && errno == EINTR)
            continue;
        // A zero return means end of file before count bytes, which is reported like an error.
        if (got <= 0)
            throw EReadError("Stream read error");
        done += static_cast<std::size_t>(got);
    }
}

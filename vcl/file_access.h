#pragma once
// File access for the text files. Another window of this program is kept out:
// a file being saved is held exclusively, a file being read is shared with
// other readers only (advisory locks on POSIX, sharing modes on Windows).
// Every failure is the component layer's error with the message the user
// sees, naming the file by its full path.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// The system's description of an error number, without trailing blanks,
// control characters and full stops.
std::string SystemErrorText(int error);

// The name made absolute against the working folder and cleaned of "." and
// "..", symbolic links left as they are.
std::string ExpandFileName(const std::string& name);

// An empty string with room for `capacity` bytes, for a whole file's text.
// Where the system has them, a large buffer's pages are huge pages: the
// first touch of fresh memory, a page at a time, costs more than reading a
// cached file into it, and 2 MiB pages cut that cost many times over (and
// that of freeing it again).
std::string NewFileBuffer(std::size_t capacity);

// An existing regular file opened for reading, shared with other readers.
// EFOpenError when it cannot be opened, is no regular file (a FIFO, socket
// or device is never opened for reading, so nothing waits on it) or is being
// written by another window of this program.
class ReadableFile {
public:
    explicit ReadableFile(const std::string& name);
    ~ReadableFile();
    ReadableFile(const ReadableFile&) = delete;
    ReadableFile& operator=(const ReadableFile&) = delete;

    // The file's size in bytes when it was opened.
    std::uint64_t Size() const { return size_; }
    // Reads exactly `count` bytes from `offset` on; EReadError when the file
    // delivers fewer (it shrank, or the device failed).
    void ReadAt(char* buffer, std::size_t count, std::uint64_t offset);

private:
    int fd_ = -1;
    std::uint64_t size_ = 0;
};

// For tests only, null in the program: called with the name given to
// ReadableFile once the file is open and its size taken, before any byte of
// it is read, so that a test can make the file shrink, grow or vanish at
// exactly that moment.
extern void (*ReadableFileOpenedHookForTests)(const std::string& name);

// Makes `bytes` the whole content of the file `name`, creating it if needed.
// The old content survives every failure detected before it is overwritten:
// the new content is written to a temporary file beside it, flushed, and
// renamed over it; where a rename would lose something (other hard links, an
// owner that cannot be kept, a folder without write access) the file is
// written in place, after its full new size has been reserved on disk.
// Permission bits and, where allowed, owner and group are kept; a symbolic
// link stays and its target is written. EFCreateError when the file cannot
// be created or replaced (no folder, no right, read-only, a folder, locked
// by another window); EWriteError when writing fails (disk full, I/O error).
void ReplaceFileContents(const std::string& name, std::string_view bytes);
// The same for content given as pieces, written one after another.
void ReplaceFileContents(const std::string& name, std::span<const std::string_view> bytes);

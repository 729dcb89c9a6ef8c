// Reading text files on Windows, and the names and error texts that every
// file failure is reported with. Another window of this program is kept out
// by sharing modes: a file being read is opened sharing reading only, so a
// window that wants to write it (or is writing it) cannot have it.

#include "vcl/exceptions.h"
#include "vcl/file_access.h"
#include "vcl/file_errors.h"
#include "vcl/win32/file_handle.h"
#include "vcl/win32/wide_text.h"

#include <algorithm>

#include <windows.h>

#include <fcntl.h>
#include <io.h>

void (*ReadableFileOpenedHookForTests)(const std::string& name) = nullptr;

std::string SystemErrorText(int error)
{
    wchar_t* buffer = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
        static_cast<DWORD>(error), 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::string text = length == 0 ? "System error " + std::to_string(error) : FromWide({buffer, length});
    LocalFree(buffer);
    while (!text.empty()) {
        const unsigned char last = static_cast<unsigned char>(text.back());
        if (last != ' ' && last != '.' && last >= 0x20 && last != 0x7F)
            break;
        text.pop_back();
    }
    return text;
}

std::wstring FullWidePath(const std::string& name)
{
    const std::wstring wide = ToWide(name);
    if (wide.empty())
        return wide;
    // The size asked for first counts the final NUL; the name returned does
    // not, and may be shorter still if the working folder changed between.
    std::wstring full(GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr), L'\0');
    const DWORD length = full.empty() ? 0 : GetFullPathNameW(wide.c_str(), static_cast<DWORD>(full.size()),
                                                                full.data(), nullptr);
    if (length == 0 || length >= full.size())
        return wide;
    full.resize(length);
    return full;
}

std::string ExpandFileName(const std::string& name)
{
    return FromWide(FullWidePath(name));
}

bool IsDevicePath(const std::wstring& fullPath)
{
    return fullPath.starts_with(L"\\\\.\\");
}

std::string FileFailure(const char* what, const std::string& name, const std::string& description)
{
    return std::string(what) + " \"" + ExpandFileName(name) + "\". " + description;
}

// Large pages need a privilege an editor should not ask for: plain memory.
std::string NewFileBuffer(std::size_t capacity)
{
    std::string buffer;
    buffer.reserve(capacity);
    return buffer;
}

ReadableFile::ReadableFile(const std::string& name)
{
    auto fail = [&](const std::string& description) {
        throw EFOpenError(FileFailure("Cannot open file", name, description));
    };
    // Checked before opening, so that a device (a console, a serial port)
    // is never opened, nor anything waits on it.
    const std::wstring path = FullWidePath(name);
    if (IsDevicePath(path))
        fail(NotRegularFileText);
    // A folder fails here with the system's "Access is denied". Sharing only
    // reading keeps out any window writing the file, before or after us.
    FileHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!file.IsOpen())
        fail(SystemErrorText(static_cast<int>(GetLastError())));
    LARGE_INTEGER size{};
    if (GetFileType(file.get()) != FILE_TYPE_DISK)
        fail(NotRegularFileText);
    if (!GetFileSizeEx(file.get(), &size))
        fail(SystemErrorText(static_cast<int>(GetLastError())));
    // The header's descriptor is the C runtime's: it owns the handle from
    // here on and closes it with the descriptor.
    fd_ = _open_osfhandle(reinterpret_cast<intptr_t>(file.get()), _O_RDONLY | _O_BINARY);
    if (fd_ < 0)
        fail(SystemErrorText(ERROR_TOO_MANY_OPEN_FILES));
    file.Release();
    size_ = static_cast<std::uint64_t>(size.QuadPart);
    if (ReadableFileOpenedHookForTests != nullptr)
        ReadableFileOpenedHookForTests(name);
}

ReadableFile::~ReadableFile()
{
    _close(fd_);
}

void ReadableFile::ReadAt(char* buffer, std::size_t count, std::uint64_t offset)
{
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(fd_));
    // One request reads at most what a DWORD counts; a gigabyte at a time.
    constexpr std::size_t largestRead = std::size_t{1} << 30;
    std::size_t done = 0;
    while (done < count) {
        OVERLAPPED at{};
        const std::uint64_t from = offset + done;
        at.Offset = static_cast<DWORD>(from);
        at.OffsetHigh = static_cast<DWORD>(from >> 32);
        DWORD got = 0;
        const auto wanted = static_cast<DWORD>(std::min(count - done, largestRead));
        if (!ReadFile(handle, buffer + done, wanted, &got, &at) || got == 0)
            throw EReadError("Stream read error");
        done += got;
    }
}

#pragma once
// Shared by the Windows file access code: an owned file handle, and what
// tells a device apart from a file. Only the Win32 back end includes this.

#include <string>

#include <windows.h>

// A handle from CreateFileW, closed when it goes out of scope.
class FileHandle {
public:
    explicit FileHandle(HANDLE handle = INVALID_HANDLE_VALUE) : handle_(handle) {}
    ~FileHandle() { Close(); }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;

    HANDLE get() const { return handle_; }
    bool IsOpen() const { return handle_ != INVALID_HANDLE_VALUE; }
    // Gives the handle up without closing it.
    HANDLE Release()
    {
        const HANDLE handle = handle_;
        handle_ = INVALID_HANDLE_VALUE;
        return handle;
    }
    // Closes now; false when the system reports a failure of the close.
    bool Close()
    {
        if (!IsOpen())
            return true;
        return CloseHandle(Release()) != 0;
    }

private:
    HANDLE handle_;
};

// A full path that names a device ("\\.\CON", "\\.\COM1", a pipe) rather
// than a file: the system gives such paths for the reserved names (CON, NUL,
// AUX, ...) even inside a folder on older versions.
bool IsDevicePath(const std::wstring& fullPath);

// The name made absolute and cleaned (GetFullPathNameW), as UTF-16; the name
// itself when the system cannot tell.
std::wstring FullWidePath(const std::string& name);

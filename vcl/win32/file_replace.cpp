// Replacing a file's content on Windows without ever losing the old content
// to a failure that can be seen coming.
//
// The new content goes to a temporary file beside the target, is flushed,
// and takes the target's place with ReplaceFileW, which keeps the target's
// attributes, creation time and access rights (not its owner: the new file
// belongs to whoever saves it, as any newly made file does). The file is
// written in place instead where a replacement would lose something or is
// not allowed: the file has other hard links, its permission bits could not
// be given to a new file (under Wine, always), or the folder lets us write
// the file but not create or delete files beside it. A read-only file is
// refused, as the system refuses to open it for writing.
//
// While it is saved the target is held open for writing, sharing only
// reading and deleting: no other window can open it (a reader asks that
// nobody writes, a writer that nobody else does), yet ReplaceFileW, which
// opens it for reading and deleting only, can still put the new file in
// its place.

#include "vcl/exceptions.h"
#include "vcl/file_access.h"
#include "vcl/file_errors.h"
#include "vcl/win32/file_handle.h"

#include <algorithm>
#include <atomic>
#include <span>

#include <windows.h>

namespace {

using Pieces = std::span<const std::string_view>;

[[noreturn]] void CreateFailed(const std::string& name, const std::string& description)
{
    throw EFCreateError(FileFailure("Cannot create file", name, description));
}

[[noreturn]] void CreateFailed(const std::string& name, DWORD error)
{
    CreateFailed(name, SystemErrorText(static_cast<int>(error)));
}

[[noreturn]] void WriteFailed()
{
    throw EWriteError("Stream write error");
}

std::uint64_t TotalSize(Pieces pieces)
{
    std::uint64_t size = 0;
    for (const std::string_view piece : pieces)
        size += piece.size();
    return size;
}

// Writes bytes `from` to `to` (not included) of the pieces, one after
// another, at the file's current position.
bool WriteRange(HANDLE file, Pieces pieces, std::uint64_t from, std::uint64_t to)
{
    // One request writes at most what a DWORD counts; a gigabyte at a time.
    constexpr std::size_t largestWrite = std::size_t{1} << 30;
    std::uint64_t start = 0; // of the piece in hand
    for (std::string_view piece : pieces) {
        const std::uint64_t end = start + piece.size();
        if (end > from && start < to) {
            piece = piece.substr(static_cast<std::size_t>(std::max(from, start) - start),
                                 static_cast<std::size_t>(std::min(to, end) - std::max(from, start)));
            while (!piece.empty()) {
                DWORD wrote = 0;
                const auto wanted = static_cast<DWORD>(std::min(piece.size(), largestWrite));
                if (!WriteFile(file, piece.data(), wanted, &wrote, nullptr) || wrote == 0)
                    return false;
                piece.remove_prefix(wrote);
            }
        }
        start = end;
    }
    return true;
}

bool WriteAll(HANDLE file, Pieces pieces)
{
    return WriteRange(file, pieces, 0, TotalSize(pieces));
}

// Moves the file's end to `size`, lengthening or shortening it.
bool SetSize(HANDLE file, std::uint64_t size)
{
    LARGE_INTEGER at{};
    at.QuadPart = static_cast<LONGLONG>(size);
    return SetFilePointerEx(file, at, nullptr, FILE_BEGIN) && SetEndOfFile(file);
}

bool MoveTo(HANDLE file, std::uint64_t offset)
{
    LARGE_INTEGER at{};
    at.QuadPart = static_cast<LONGLONG>(offset);
    return SetFilePointerEx(file, at, nullptr, FILE_BEGIN) != 0;
}

// The folder part of a full path, with its final backslash.
std::wstring FolderOf(const std::wstring& path)
{
    const std::size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash + 1);
}

// A name for a new file in `folder` that no other save (of this process or
// another) is using at the same moment.
std::wstring TemporaryName(const std::wstring& folder)
{
    static std::atomic<unsigned> counter{0};
    return folder + L".listok-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
           std::to_wstring(GetTickCount64()) + L"-" + std::to_wstring(counter++) + L".tmp";
}

// The path the open file is finally known by, symbolic links followed, so
// that a link stays a link and its target gets the new content.
std::wstring FinalPath(HANDLE file, const std::wstring& fallback)
{
    std::wstring path(MAX_PATH, L'\0');
    for (int attempt = 0; attempt < 2; ++attempt) {
        const DWORD length = GetFinalPathNameByHandleW(file, path.data(), static_cast<DWORD>(path.size()),
                                                       FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
        if (length == 0)
            return fallback;
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.resize(length);
    }
    return fallback;
}

// Creates a file of a new, unique name in `folder`; INVALID_HANDLE_VALUE
// with the system's error when it cannot.
HANDLE CreateTemporary(const std::wstring& folder, std::wstring& temporary)
{
    HANDLE file = INVALID_HANDLE_VALUE;
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = TemporaryName(folder);
        file = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS)
            break;
    }
    return file;
}

bool RunningUnderWine()
{
    static const bool wine = GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
    return wine;
}

// Whether a new file can take the target's place without changing who may
// use it. On Windows, ReplaceFileW gives the new file the target's access
// rights. Under Wine it does not, and no call can: on a Linux disk a new
// file gets the default permission bits (0644 where the old one had 0600 or
// 0755), Wine makes permission bits from an access list with the owner's
// and the group's joined, and the access list it reports tells neither the
// group's bits nor anybody's execute bit, so not even a difference can be
// seen. Only the file itself keeps them.
bool ReplacementKeepsAccess()
{
    return !RunningUnderWine();
}

// A flushed temporary file beside the target with the new content, closed.
// Gives false (no file left behind) when the folder does not let us create
// files; other failures are raised.
bool WriteTemporary(const std::string& name, const std::wstring& folder, Pieces bytes, std::wstring& temporary)
{
    FileHandle file(CreateTemporary(folder, temporary));
    if (!file.IsOpen()) {
        const DWORD error = GetLastError();
        if (error == ERROR_ACCESS_DENIED)
            return false;
        CreateFailed(name, error);
    }
    if (!WriteAll(file.get(), bytes) || !FlushFileBuffers(file.get()) || !file.Close()) {
        file.Close();
        DeleteFileW(temporary.c_str());
        WriteFailed();
    }
    return true;
}

// Puts the temporary file in the target's place. Gives false (the target as
// it was, the temporary file removed) when the target may not be renamed or
// deleted, so that it has to be written in place.
bool PutInPlace(const std::string& name, const std::wstring& target, const std::wstring& temporary,
                DWORD attributes)
{
    // ReplaceFileW carries the target's attributes over on Windows; Wine's
    // does not, so the new file is given them first.
    constexpr DWORD kept = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
                           FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
    SetFileAttributesW(temporary.c_str(), (attributes & kept) != 0 ? attributes & kept : FILE_ATTRIBUTE_NORMAL);
    // With a backup name, no failure of ReplaceFileW leaves the target's
    // name empty: the old file either keeps its name or is at the backup's.
    const std::wstring backup = temporary + L".old";
    if (ReplaceFileW(target.c_str(), temporary.c_str(), backup.c_str(), 0, nullptr, nullptr)) {
        DeleteFileW(backup.c_str());
        return true;
    }
    const DWORD error = GetLastError();
    if (error == ERROR_UNABLE_TO_MOVE_REPLACEMENT_2)
        MoveFileExW(backup.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH);
    DeleteFileW(temporary.c_str());
    if (error == ERROR_UNABLE_TO_REMOVE_REPLACED || error == ERROR_ACCESS_DENIED)
        return false;
    CreateFailed(name, error);
}

// Overwrites the open file, after reserving its new size so that a full
// disk fails before the first byte of the old content is touched. Moving
// the file's end is no reservation: where the file system makes files
// sparse (Wine on a Linux disk, for one) it takes no block. So the part of
// the new content that lies beyond the old end is written first, into
// blocks of its own; once it is on the disk, the rest overwrites blocks the
// file already holds.
void ReplaceInPlace(HANDLE file, std::uint64_t oldSize, Pieces bytes)
{
    const std::uint64_t size = TotalSize(bytes);
    if (size > oldSize && (!MoveTo(file, oldSize) || !WriteRange(file, bytes, oldSize, size))) {
        SetSize(file, oldSize);
        WriteFailed();
    }
    if (!MoveTo(file, 0) || !WriteRange(file, bytes, 0, std::min(size, oldSize)) || !SetSize(file, size) ||
        !FlushFileBuffers(file))
        WriteFailed();
}

// A file that does not exist yet: written beside its place, then moved there.
void CreateNewFile(const std::string& name, const std::wstring& path, Pieces bytes)
{
    std::wstring temporary;
    if (!WriteTemporary(name, FolderOf(path), bytes, temporary))
        CreateFailed(name, ERROR_ACCESS_DENIED);
    if (!MoveFileExW(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        const DWORD error = GetLastError();
        DeleteFileW(temporary.c_str());
        CreateFailed(name, error);
    }
}

} // namespace

void ReplaceFileContents(const std::string& name, std::string_view bytes)
{
    ReplaceFileContents(name, std::span<const std::string_view>(&bytes, 1));
}

void ReplaceFileContents(const std::string& name, std::span<const std::string_view> bytes)
{
    const std::wstring path = FullWidePath(name);
    if (IsDevicePath(path))
        CreateFailed(name, NotRegularFileText);
    // A folder fails here with the system's "Access is denied", and so does
    // a read-only file on Windows.
    FileHandle locked(CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!locked.IsOpen()) {
        const DWORD error = GetLastError();
        if (error != ERROR_FILE_NOT_FOUND)
            CreateFailed(name, error);
        CreateNewFile(name, path, bytes);
        return;
    }
    if (GetFileType(locked.get()) != FILE_TYPE_DISK)
        CreateFailed(name, NotRegularFileText);
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(locked.get(), &info))
        CreateFailed(name, GetLastError());
    // Windows refuses to open a read-only file for writing, whoever asks;
    // Wine run by the superuser opens it all the same, so it is asked here.
    if ((info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0)
        CreateFailed(name, ERROR_ACCESS_DENIED);
    const std::wstring target = FinalPath(locked.get(), path);
    std::wstring temporary;
    if (info.nNumberOfLinks == 1 && ReplacementKeepsAccess() &&
        WriteTemporary(name, FolderOf(target), bytes, temporary) &&
        PutInPlace(name, target, temporary, info.dwFileAttributes))
        return;
    const std::uint64_t oldSize = (std::uint64_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow;
    ReplaceInPlace(locked.get(), oldSize, bytes);
}

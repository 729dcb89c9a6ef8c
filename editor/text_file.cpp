#include "editor/text_file.h"

#include "ui/memo.h"
#include "vcl/exceptions.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Closes a file descriptor when the operation ends, however it ends.
class FileHandle {
public:
    explicit FileHandle(int fd) : fd_(fd) {}
    ~FileHandle()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

std::string QuotedFailure(const char* what, const std::string& fileName, int error)
{
    return std::string(what) + " \"" + ExpandFileName(fileName) + "\". " + SystemErrorText(error);
}

} // namespace

std::string SystemErrorText(int error)
{
    std::string text = std::strerror(error);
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
    return std::filesystem::absolute(name, ignored).lexically_normal().string();
}

std::string NormalizeLineBreaks(std::string_view bytes)
{
    std::size_t length = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
            ++i, length += 2;
        else
            length += (bytes[i] == '\r' || bytes[i] == '\n') ? 2 : 1;
    }
    std::string result(length, '\0');
    std::size_t out = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r' || bytes[i] == '\n') {
            if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
                ++i;
            result[out++] = '\r';
            result[out++] = '\n';
        } else {
            result[out++] = bytes[i];
        }
    }
    return result;
}

void SaveTextFile(const TMemo& memo, const std::string& fileName)
{
    FileHandle file(::open(fileName.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
    if (file.get() < 0)
        throw EFCreateError(QuotedFailure("Cannot create file", fileName, errno));
    const std::string text = memo.GetText();
    if (text.empty())
        return;
    if (::write(file.get(), text.data(), text.size()) != static_cast<ssize_t>(text.size()))
        throw EWriteError("Stream write error");
}

void LoadTextFile(TMemo& memo, const std::string& fileName)
{
    FileHandle file(::open(fileName.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.get() < 0)
        throw EFOpenError(QuotedFailure("Cannot open file", fileName, errno));
    const off_t size = ::lseek(file.get(), 0, SEEK_END);
    ::lseek(file.get(), 0, SEEK_SET);
    std::string buffer(size > 0 ? static_cast<std::size_t>(size) : 0, '\0');
    const ssize_t got = ::read(file.get(), buffer.data(), buffer.size());
    buffer.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    const std::string text = NormalizeLineBreaks(buffer);
    const std::string_view shown(text.c_str());
    if (shown == memo.GetText())
        return;
    memo.BeginUpdate();
    const bool taken = memo.SetTextBuf(text.c_str());
    memo.EndUpdate();
    if (!taken)
        throw EInvalidOperation("Text exceeds memo capacity");
}

#include "editor/text_file.h"

#include "ui/long_operation.h"
#include "ui/memo.h"
#include "vcl/code_page.h"
#include "vcl/exceptions.h"
#include "vcl/file_access.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

bool IsSystemLeadByte(unsigned char byte)
{
    return SystemCodePage().IsLeadByte(byte);
}

// The lead-byte test of the system's code page, or null for a code page
// without lead bytes (then line breaks are found by bulk search).
bool (*SystemLeadByteTest())(unsigned char)
{
    static const bool hasLeadBytes = [] {
        for (int byte = 0x80; byte <= 0xFF; ++byte)
            if (SystemCodePage().IsLeadByte(static_cast<unsigned char>(byte)))
                return true;
        return false;
    }();
    return hasLeadBytes ? IsSystemLeadByte : nullptr;
}

// What the progress window of a long Open or Save says.
const std::string OpeningFile = "Открытие файла";
const std::string SavingFile = "Сохранение файла";

// Repainting stays off while the text is replaced, and comes back on (with
// one repaint) however the replacement ends.
class RepaintingOff {
public:
    explicit RepaintingOff(TMemo& memo) : memo_(memo) { memo_.BeginUpdate(); }
    ~RepaintingOff() { memo_.EndUpdate(); }
    RepaintingOff(const RepaintingOff&) = delete;
    RepaintingOff& operator=(const RepaintingOff&) = delete;

private:
    TMemo& memo_;
};

// A text that fills less than this share of its buffer gets a buffer of its
// own size.
constexpr std::size_t KeptShareDivisor = 4;
// The share of a file's size that its read buffer has to spare.
constexpr std::uint64_t RoomDivisor = 16;

// Gives `text` a buffer of its own size when it fills much less of the one
// it is in: the few bytes in front of an early NUL must not keep the whole
// file's buffer (up to 2 GiB) for as long as they are the text. The copy is
// of the text only; a text that fills its buffer is left where it is.
void FitBuffer(std::string& text)
{
    if (text.capacity() - text.size() > text.capacity() / KeptShareDivisor)
        text.shrink_to_fit();
}

// The part of the file the text can come from: all of it, or, when it is
// larger than the memo can hold, one byte more than that (the text ends at
// the first NUL, so a NUL in that part still gives a text that fits). The
// text is cut at the NUL before the line breaks are normalised, which gives
// the same bytes (normalising neither makes nor moves a NUL) without
// converting what is dropped.
std::string ReadText(ReadableFile& file, std::size_t capacity)
{
    const std::uint64_t wanted = std::min<std::uint64_t>(file.Size(), static_cast<std::uint64_t>(capacity) + 1);
    // Room for a lone line break every sixteen bytes or so: then the breaks
    // are made CR LF within this buffer, and no second buffer of the file's
    // size is filled. The room is never touched unless it is used.
    std::string buffer;
    buffer.reserve(static_cast<std::size_t>(wanted + wanted / RoomDivisor));
    buffer.resize(static_cast<std::size_t>(wanted));
    file.ReadFromStart(buffer.data(), buffer.size());
    if (const void* nul = std::memchr(buffer.data(), '\0', buffer.size()))
        buffer.resize(static_cast<std::size_t>(static_cast<const char*>(nul) - buffer.data()));
    std::string text = NormalizeLineBreaks(std::move(buffer), SystemLeadByteTest());
    FitBuffer(text);
    return text;
}

} // namespace

void SaveTextFile(const TMemo& memo, const std::string& fileName)
{
    LongOperation operation(SavingFile, ExpandFileName(fileName));
    const TextSnapshot text = memo.Snapshot();
    operation.RunAside([&] { ReplaceFileContents(fileName, text.Pieces()); });
}

// Reading and converting the line breaks happen away from the windows; the
// text area then takes the very buffer they were read into. Running out of
// memory on the way leaves the text as it was.
void LoadTextFile(TMemo& memo, const std::string& fileName)
{
    ReadableFile file(fileName);
    LongOperation operation(OpeningFile, ExpandFileName(fileName));
    try {
        std::string text;
        operation.RunAside([&] { text = ReadText(file, memo.Capacity()); });
        if (memo.TextEquals(text))
            return;
        RepaintingOff repainting(memo);
        if (!memo.SetText(std::move(text)))
            throw EInvalidOperation("Text exceeds memo capacity");
    } catch (const std::bad_alloc&) {
        throw EOutOfMemory("Out of memory");
    }
}

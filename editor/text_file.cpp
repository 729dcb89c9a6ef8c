#include "editor/text_file.h"

#include "engine/chunk_plan.h"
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

// A file is read this much at a time, and each block is checked for NUL and
// cut into the text area's chunks, their line breaks counted, right after it
// is read, while it is still in the processor's cache: a large file then
// costs about one pass over memory, not one for reading and one per check.
constexpr std::size_t ReadBlock = 256 * 1024;

// A file's text, and the plan of its chunks when it was taken as read.
struct ReadResult {
    std::string text;
    ChunkPlan plan;
};

// The part of the file the text can come from: all of it, or, when it is
// larger than the memo can hold, one byte more than that (the text ends at
// the first NUL, so a NUL in that part still gives a text that fits). The
// part is read whole whatever it holds, so a file that shrinks meanwhile is
// always an error; the text is cut at the NUL before the line breaks are
// normalised, which gives the same bytes (normalising neither makes nor
// moves a NUL) without converting what is dropped. Text whose breaks are all
// CR LF already, as a saved file's are, is taken as it was read.
ReadResult ReadText(ReadableFile& file, std::size_t capacity)
{
    const auto wanted =
        static_cast<std::size_t>(std::min<std::uint64_t>(file.Size(), static_cast<std::uint64_t>(capacity) + 1));
    // Room for a lone line break every sixteen bytes or so: then the breaks
    // are made CR LF within this buffer, and no second buffer of the file's
    // size is filled. The room is never touched unless it is used.
    std::string buffer = NewFileBuffer(wanted + wanted / RoomDivisor);
    ChunkPlanner planner(&SystemCodePage() == &Utf8CodePage());
    std::size_t textEnd = wanted;
    while (buffer.size() < wanted) {
        const std::size_t done = buffer.size();
        const std::size_t count = std::min(ReadBlock, wanted - done);
        buffer.resize(done + count);  // within the capacity: the block's pages are touched here
        file.ReadAt(buffer.data() + done, count, done);
        if (textEnd < wanted)
            continue;  // past the NUL
        const std::size_t nul = std::string_view(buffer.data() + done, count).find('\0');
        if (nul != std::string_view::npos)
            textEnd = done + nul;
        planner.Grow(std::string_view(buffer.data(), std::min(textEnd, done + count)));
    }
    buffer.resize(textEnd);
    ChunkPlan plan = planner.Finish(buffer);
    bool (*isLeadByte)(unsigned char) = SystemLeadByteTest();
    if (isLeadByte != nullptr || !plan.OnlyPairs()) {
        // More lone breaks than the room holds (a file of bare LFs): the
        // text moves once into a buffer of its final size, with the same
        // fresh-memory advantage, and its breaks are made CR LF there.
        if (isLeadByte == nullptr && buffer.capacity() < buffer.size() + plan.loneBreaks) {
            std::string grown = NewFileBuffer(buffer.size() + plan.loneBreaks);
            grown.assign(buffer);
            buffer = std::move(grown);
        }
        std::string text = NormalizeLineBreaks(std::move(buffer), isLeadByte);
        FitBuffer(text);
        return {std::move(text), {}};
    }
    // Shrinking keeps the bytes, so the plan's offsets stay right.
    FitBuffer(buffer);
    return {std::move(buffer), std::move(plan)};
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
        ReadResult read;
        operation.RunAside([&] { read = ReadText(file, memo.Capacity()); });
        if (memo.TextEquals(read.text))
            return;
        RepaintingOff repainting(memo);
        if (!memo.SetText(std::move(read.text), std::move(read.plan)))
            throw EInvalidOperation("Text exceeds memo capacity");
    } catch (const std::bad_alloc&) {
        throw EOutOfMemory("Out of memory");
    }
}

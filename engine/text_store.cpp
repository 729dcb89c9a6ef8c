#include "engine/text_store.h"

#include "engine/chunk_bytes.h"
#include "engine/text_store_chunks.h"

#include <algorithm>
#include <stdexcept>

using text_store_detail::Chunk;

namespace {

// A broken precondition is a caller's bug: throwing stops it before it can
// quietly corrupt the text.
void Require(bool condition, const char* what)
{
    if (!condition)
        throw std::logic_error(what);
}

void RequireRange(std::size_t offset, std::size_t length, std::size_t size)
{
    if (offset > size || length > size - offset)
        throw std::out_of_range("TextStore: range past the end of the text");
}

bool IsInsidePair(const TextStore& store, std::size_t offset)
{
    return offset > 0 && offset < store.Size() && store.At(offset - 1) == '\r';
}

}  // namespace

// ---------------------------------------------------------------------------
// TextSnapshot
// ---------------------------------------------------------------------------

std::size_t TextSnapshot::Size() const
{
    std::size_t size = 0;
    for (const std::string_view piece : pieces_)
        size += piece.size();
    return size;
}

std::string TextSnapshot::ToString() const
{
    std::string bytes;
    bytes.reserve(Size());
    for (const std::string_view piece : pieces_)
        bytes.append(piece);
    return bytes;
}

// ---------------------------------------------------------------------------
// The whole text
// ---------------------------------------------------------------------------

TextStore::TextStore(const CodePage& codePage)
    : codePage_(&codePage), chunks_(std::make_unique<Chunks>(codePage))
{
}

TextStore::~TextStore() = default;
TextStore::TextStore(TextStore&&) noexcept = default;
TextStore& TextStore::operator=(TextStore&&) noexcept = default;

void TextStore::Adopt(std::string&& bytes)
{
    const auto buffer = std::make_shared<const std::string>(std::move(bytes));
    chunks_->Replace(0, chunks_->list.size(), chunks_->Slice(buffer));
}

std::size_t TextStore::Size() const { return chunks_->size; }

std::size_t TextStore::LineBreakCount() const { return chunks_->lineBreaks; }

std::size_t TextStore::Utf16Size() const
{
    Chunks& c = *chunks_;
    if (c.list.empty())
        return 0;
    const std::size_t last = c.list.size() - 1;
    c.RepairUtf16Through(last);
    return c.list[last].utf16Before + c.Units(last);
}

TextSnapshot TextStore::Snapshot() const
{
    TextSnapshot snapshot;
    snapshot.pieces_.reserve(chunks_->list.size());
    for (const Chunk& chunk : chunks_->list) {
        // Most chunks share the buffer a file was read into: keep it once.
        if (snapshot.buffers_.empty() || snapshot.buffers_.back() != chunk.buffer)
            snapshot.buffers_.push_back(chunk.buffer);
        snapshot.pieces_.push_back(chunk.Bytes());
    }
    return snapshot;
}

// ---------------------------------------------------------------------------
// Reading and editing
// ---------------------------------------------------------------------------

std::string TextStore::Read(std::size_t offset, std::size_t length) const
{
    RequireRange(offset, length, Size());
    std::string bytes(length, '\0');
    chunks_->CopyOut(offset, length, bytes.data());
    return bytes;
}

char TextStore::At(std::size_t offset) const
{
    RequireRange(offset, 1, Size());
    return chunks_->ByteAt(offset);
}

void TextStore::Insert(std::size_t offset, std::string_view bytes)
{
    Chunks& c = *chunks_;
    RequireRange(offset, 0, c.size);
    Require(!IsInsidePair(*this, offset), "TextStore::Insert: the offset is between CR and LF");
    Require(chunk_bytes::HasOnlyPairedLineBreaks(bytes), "TextStore::Insert: a CR or LF outside a CR LF pair");
    if (bytes.empty())
        return;
    if (c.list.empty()) {
        c.Settle(0, c.Splice(0, 0, std::string(bytes)));
        return;
    }
    // At an edge the bytes join the chunk in front, so typing at the end of
    // a chunk changes that chunk only.
    const std::size_t index = offset == 0 ? 0 : c.Find(offset - 1);
    const std::string_view old = c.list[index].Bytes();
    const std::size_t split = offset - c.list[index].start;
    std::string joined;
    joined.reserve(old.size() + bytes.size());
    joined.append(old.substr(0, split)).append(bytes).append(old.substr(split));
    c.Settle(index, c.Splice(index, index + 1, std::move(joined)));
}

void TextStore::Erase(std::size_t offset, std::size_t length)
{
    Chunks& c = *chunks_;
    RequireRange(offset, length, c.size);
    for (const std::size_t end : {offset, offset + length})
        Require(!IsInsidePair(*this, end), "TextStore::Erase: an end is between CR and LF");
    if (length == 0)
        return;
    const std::size_t first = c.Find(offset);
    const std::size_t last = c.Find(offset + length - 1);
    const std::string_view head = c.list[first].Bytes().substr(0, offset - c.list[first].start);
    const std::string_view tail = c.list[last].Bytes().substr(offset + length - c.list[last].start);
    std::string joined;
    joined.reserve(head.size() + tail.size());
    joined.append(head).append(tail);
    c.Settle(first, c.Splice(first, last + 1, std::move(joined)));
}

// ---------------------------------------------------------------------------
// Paragraphs
// ---------------------------------------------------------------------------

std::size_t TextStore::ParagraphStart(std::size_t offset) const
{
    Chunks& c = *chunks_;
    RequireRange(offset, 0, c.size);
    if (c.list.empty())
        return 0;
    const Chunk& chunk = c.list[c.Find(offset)];
    const std::size_t lineFeed = chunk.Bytes().substr(0, offset - chunk.start).rfind('\n');
    if (lineFeed != std::string_view::npos)
        return chunk.start + lineFeed + 1;
    return chunk.lineBreaksBefore == 0 ? 0 : c.LineFeedAt(chunk.lineBreaksBefore - 1) + 1;
}

std::size_t TextStore::ParagraphEnd(std::size_t offset) const
{
    Chunks& c = *chunks_;
    RequireRange(offset, 0, c.size);
    if (c.list.empty())
        return 0;
    if (IsInsidePair(*this, offset))
        return offset - 1;
    const Chunk& chunk = c.list[c.Find(offset)];
    const std::size_t carriageReturn = chunk.Bytes().find('\r', offset - chunk.start);
    if (carriageReturn != std::string_view::npos)
        return chunk.start + carriageReturn;
    // The paragraph ends at the first CR LF of a later chunk, or with the text.
    const std::size_t next = chunk.lineBreaksBefore + chunk.lineBreaks;
    return next == c.lineBreaks ? c.size : c.LineFeedAt(next) - 1;
}

std::size_t TextStore::ParagraphIndex(std::size_t offset) const
{
    Chunks& c = *chunks_;
    RequireRange(offset, 0, c.size);
    if (c.list.empty())
        return 0;
    const Chunk& chunk = c.list[c.Find(offset)];
    return chunk.lineBreaksBefore + chunk_bytes::CountLineFeeds(chunk.Bytes().substr(0, offset - chunk.start));
}

std::size_t TextStore::ParagraphStartAt(std::size_t index) const
{
    if (index > LineBreakCount())
        throw std::out_of_range("TextStore::ParagraphStartAt: no such paragraph");
    return index == 0 ? 0 : chunks_->LineFeedAt(index - 1) + 1;
}

// ---------------------------------------------------------------------------
// Chunk edges
// ---------------------------------------------------------------------------

std::size_t TextStore::ChunkEdgeAtOrBefore(std::size_t offset) const
{
    Chunks& c = *chunks_;
    RequireRange(offset, 0, c.size);
    return c.list.empty() ? 0 : c.list[c.Find(offset)].start;
}

std::size_t TextStore::ChunkEdgeAfter(std::size_t offset) const
{
    Chunks& c = *chunks_;
    RequireRange(offset, 0, c.size);
    if (c.list.empty())
        return 0;
    const std::size_t next = c.Find(offset) + 1;
    return next < c.list.size() ? c.list[next].start : c.size;
}

// ---------------------------------------------------------------------------
// Characters and UTF-16 positions
// ---------------------------------------------------------------------------

std::size_t TextStore::CharacterStart(std::size_t offset) const
{
    Chunks& c = *chunks_;
    RequireRange(offset, 0, c.size);
    if (offset == 0 || offset == c.size)
        return offset;
    if (c.ByteAt(offset - 1) == '\r')
        return offset - 1;
    if (!c.utf8)
        return offset;
    // A UTF-8 character is at most four bytes: three in front of the offset
    // and four from it on tell all.
    const std::size_t begin = offset >= 3 ? offset - 3 : 0;
    const std::size_t end = std::min(c.size, offset + 4);
    char around[7];
    c.CopyOut(begin, end - begin, around);
    const std::string_view before(around, offset - begin);
    const std::string_view from(around + (offset - begin), end - offset);
    return offset - chunk_bytes::Utf8CharacterBack(*c.code, before, from);
}

std::size_t TextStore::Utf16Offset(std::size_t offset) const
{
    Chunks& c = *chunks_;
    const std::size_t start = CharacterStart(offset);
    if (c.list.empty())
        return 0;
    const std::size_t index = c.Find(start);
    c.RepairUtf16Through(index);
    const Chunk& chunk = c.list[index];
    const std::size_t within = start - chunk.start;
    return chunk.utf16Before + (within == chunk.length ? c.Units(index) : c.UnitsOf(chunk.Bytes().substr(0, within)));
}

std::size_t TextStore::OffsetOfUtf16(std::size_t utf16) const
{
    Chunks& c = *chunks_;
    const std::size_t index = c.FindUnit(utf16);
    if (index == c.list.size())
        return c.size;
    c.RepairBytes();
    const Chunk& chunk = c.list[index];
    return chunk.start + c.ByteOfUnit(chunk.Bytes(), utf16 - chunk.utf16Before);
}

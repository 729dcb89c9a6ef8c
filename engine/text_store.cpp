/*
 * Keeps the text as chunks that share immutable buffers, with byte, line-break and UTF-16 counts
 * held by Chunks. Every edit goes through Replace, which first checks that neither end of the
 * range splits a CR LF and that the new bytes hold line breaks only as CR LF. It then builds new
 * chunks for the touched span, swaps them in and calls Settle on them. Reads use Find to map a
 * byte offset to a chunk index. Start, LineBreaksBefore and LineFeedAt then turn results within a
 * chunk into offsets in the whole text.
 */
#include "engine/text_store.h"

#include "engine/chunk_bytes.h"
#include "engine/normalize_line_breaks.h"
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
    // Testing length against size - offset, after offset <= size holds, keeps a huge length from
    // overflowing offset + length.
    if (offset > size || length > size - offset)
        throw std::out_of_range("TextStore: range past the end of the text");
}

bool IsInsidePair(const TextStore& store, std::size_t offset)
{
    // The store holds CR only in CR LF, so an offset with a CR right in front lies between the
    // pair. Offset 0 and the end of the text never do.
    return offset > 0 && offset < store.Size() && store.At(offset - 1) == '\r';
}

// True when the pieces, read as one run, keep the CR LF rule; a pair may
// be split between two pieces.
bool IsPaired(const TextSnapshot& pieces)
{
    // Set when a piece ends in CR: the next piece must then begin with its LF. Push keeps no empty
    // piece, so piece[0] exists.
    bool carriageReturnOpen = false;
    for (std::string_view piece : pieces.Pieces()) {
        if (carriageReturnOpen) {
            if (piece[0] != '\n')
                return false;
            piece.remove_prefix(1);
            carriageReturnOpen = false;
        }
        // A trailing CR is cut off so the per-piece check below does not take it for an unpaired
        // CR; its LF is checked with the next piece.
        if (!piece.empty() && piece.back() == '\r') {
            carriageReturnOpen = true;
            piece.remove_suffix(1);
        }
        if (!chunk_bytes::HasOnlyPairedLineBreaks(piece))
            return false;
    }
    // A CR at the very end has no LF to pair with.
    return !carriageReturnOpen;
}

}  // namespace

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

void TextStore::Adopt(std::string&& bytes, ChunkPlan&& plan)
{
    // If the plan does not fit these bytes or this store, or holds a lone CR or LF, or has no
    // chunks, the bytes take the slicing path instead.
    if (plan.size != bytes.size() || plan.utf8 != chunks_->utf8 || !plan.OnlyPairs() || plan.chunks.empty())
        return Adopt(std::move(bytes));
    const auto buffer = std::make_shared<const std::string>(std::move(bytes));
    std::vector<Chunk> fresh;
    chunks_->FromPlan(buffer, 0, plan, fresh);
    chunks_->Replace(0, chunks_->list.size(), std::move(fresh));
}

void TextStore::Adopt(std::string&& bytes)
{
    auto buffer = std::make_shared<const std::string>(std::move(bytes));
    std::vector<Chunk> fresh;
    // When Slice finds the bytes break the CR LF rule, they are normalised into a new buffer and
    // cut again.
    if (!chunks_->Slice(buffer, 0, buffer->size(), fresh)) {
        // Rare (the loader normalises already), so the common case pays for
        // the check only, counted while the chunks are cut.
        fresh.clear();
        buffer = std::make_shared<const std::string>(NormalizeLineBreaks(std::string_view(*buffer)));
        chunks_->Slice(buffer, 0, buffer->size(), fresh);
    }
    chunks_->Replace(0, chunks_->list.size(), std::move(fresh));
}

std::size_t TextStore::Size() const { return chunks_->size; }

std::size_t TextStore::LineBreakCount() const { return chunks_->lineBreaks; }

std::size_t TextStore::Utf16Size() const
{
    Chunks& c = *chunks_;
    if (c.list.empty())
        return 0;
    const std::size_t last = c.list.size() - 1;
    // The UTF-16 counts up to the last chunk are brought up to date before their sum is read.
    c.RepairUtf16Through(last);
    return c.Utf16Before(last) + c.Units(last);
}

TextSnapshot TextStore::Snapshot() const
{
    TextSnapshot snapshot;
    for (const Chunk& chunk : chunks_->list)
        snapshot.Push(chunk.buffer, chunk.Bytes());
    return snapshot;
}

TextSnapshot TextStore::Slice(std::size_t offset, std::size_t length) const
{
    Chunks& c = *chunks_;
    RequireRange(offset, length, c.size);
    TextSnapshot slice;
    if (length == 0)
        return slice;
    // Each pass takes the part of the range inside chunk i and moves offset to the next chunk's
    // start. Example: with 10-byte chunks, offset 8 and length 5 take 2 bytes from chunk 0 and 3
    // from chunk 1.
    for (std::size_t i = c.Find(offset); length > 0; ++i) {
        const std::string_view piece = c.list[i].Bytes().substr(offset - c.Start(i)).substr(0, length);
        TextSnapshot part;
        // Short parts are copied so the slice pins no large buffer for a few bytes. Append then
        // joins neighbouring short copies into one buffer.
        if (piece.size() < TextSnapshot::kShortPiece)
            part = TextSnapshot::Of(std::string(piece));
        else
            part.Push(c.list[i].buffer, piece);
        slice.Append(std::move(part));
        offset += piece.size();
        length -= piece.size();
    }
    return slice;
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
    Replace(offset, 0, bytes);
}

void TextStore::Erase(std::size_t offset, std::size_t length)
{
    // An empty snapshot removes the range and inserts nothing.
    Replace(offset, length, TextSnapshot());
}

void TextStore::Replace(std::size_t offset, std::size_t length, std::string_view bytes)
{
    // Long bytes become chunks of this one copy; short ones are copied once
    // more, into the chunk they join.
    Replace(offset, length, TextSnapshot::Of(std::string(bytes)));
}

void TextStore::Replace(std::size_t offset, std::size_t length, const TextSnapshot& pieces)
{
    Chunks& c = *chunks_;
    RequireRange(offset, length, c.size);
    // Both ends are checked, since an edit that starts or ends between CR and LF would part the
    // pair.
    for (const std::size_t end : {offset, offset + length})
        Require(!IsInsidePair(*this, end), "TextStore: an end of the range is between CR and LF");
    Require(IsPaired(pieces), "TextStore: a CR or LF outside a CR LF pair");
    if (length == 0 && pieces.Empty())
        return;
    // At an edge the bytes join the chunk in front, so typing at the end of
    // a chunk changes that chunk only.
    const std::size_t first = c.list.empty() || offset == 0 ? 0 : c.Find(offset - 1);
    // last is one past the final chunk touched. For a deletion that is the chunk holding the
    // range's last byte; for an insertion it is the chunk in front. Example: inserting at 10,
    // where a chunk ends, gives first = Find(9) and last = first + 1.
    const std::size_t last = c.list.empty() ? 0 : length == 0 ? first + 1 : c.Find(offset + length - 1) + 1;
    std::vector<Chunk> fresh = c.NewChunks(first, last, offset, length, pieces);
    // The count is taken before fresh is moved away. Settle then gets the new chunks, which now
    // start at index first.
    const std::size_t count = fresh.size();
    c.Replace(first, last, std::move(fresh));
    c.Settle(first, count);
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
    const std::size_t index = c.Find(offset);
    const std::size_t start = c.Start(index);
    // The search covers only the bytes in front of offset, so an LF at offset itself does not
    // start a paragraph after offset.
    const std::size_t lineFeed = c.list[index].Bytes().substr(0, offset - start).rfind('\n');
    if (lineFeed != std::string_view::npos)
        return start + lineFeed + 1;
    const std::size_t before = c.LineBreaksBefore(index);
    // With no LF earlier in this chunk, the paragraph starts after the last LF of an earlier
    // chunk. LineBreaksBefore gives how many there are, and LineFeedAt(k) gives the offset of the
    // k-th. With none, it starts at 0.
    return before == 0 ? 0 : c.LineFeedAt(before - 1) + 1;
}

std::size_t TextStore::ParagraphEnd(std::size_t offset) const
{
    Chunks& c = *chunks_;
    RequireRange(offset, 0, c.size);
    if (c.list.empty())
        return 0;
    // Between CR and LF, the paragraph ends at the CR just in front.
    if (IsInsidePair(*this, offset))
        return offset - 1;
    const std::size_t index = c.Find(offset);
    const std::size_t start = c.Start(index);
    // The search starts at offset, so a CR at offset ends the paragraph right there.
    const std::size_t carriageReturn = c.list[index].Bytes().find('\r', offset - start);
    if (carriageReturn != std::string_view::npos)
        return start + carriageReturn;
    // The paragraph ends at the first CR LF of a later chunk, or with the text.
    const std::size_t next = c.LineBreaksBefore(index) + c.list[index].lineBreaks;
    // next is the index of the first line break after this chunk, and equals the total when none
    // follows. Otherwise that break's LF offset minus one is its CR.
    return next == c.lineBreaks ? c.size : c.LineFeedAt(next) - 1;
}

std::size_t TextStore::ParagraphIndex(std::size_t offset) const
{
    Chunks& c = *chunks_;
    RequireRange(offset, 0, c.size);
    if (c.list.empty())
        return 0;
    const std::size_t index = c.Find(offset);
    const std::size_t within = offset - c.Start(index);
    // The index counts the LFs in front of offset: those of earlier chunks, plus those in this
    // chunk before offset.
    return c.LineBreaksBefore(index) + chunk_bytes::CountLineFeeds(c.list[index].Bytes().substr(0, within));
}

std::size_t TextStore::ParagraphStartAt(std::size_t index) const
{
    if (index > LineBreakCount())
        throw std::out_of_range("TextStore::ParagraphStartAt: no such paragraph");
    // Paragraph k starts after the LF of break k - 1. An index equal to LineBreakCount names the
    // paragraph after the final break.
    return index == 0 ? 0 : chunks_->LineFeedAt(index - 1) + 1;
}

// ---------------------------------------------------------------------------
// Chunk edges
// ---------------------------------------------------------------------------

std::size_t TextStore::ChunkEdgeAtOrBefore(std::size_t offset) const
{
    Chunks& c = *chunks_;
    RequireRange(offset, 0, c.size);
    return c.list.empty() ? 0 : c.Start(c.Find(offset));
}

std::size_t TextStore::ChunkEdgeAfter(std::size_t offset) const
{
    Chunks& c = *chunks_;
    RequireRange(offset, 0, c.size);
    if (c.list.empty())
        return 0;
    const std::size_t next = c.Find(offset) + 1;
    return next < c.list.size() ? c.Start(next) : c.size;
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
    // Between CR and LF the character starts at the CR, because the pair is one line break.
    if (c.ByteAt(offset - 1) == '\r')
        return offset - 1;
    if (!c.utf8)
        return offset;
    // A UTF-8 character is at most four bytes: three in front of the offset
    // and four from it on tell all.
    const std::size_t begin = offset >= 3 ? offset - 3 : 0;
    const std::size_t end = std::min(c.size, offset + 4);
    // Seven bytes hold up to three in front and four from offset; fewer are copied near either
    // end. Example: offset 2 gives begin 0, so before holds two bytes.
    char around[7];
    c.CopyOut(begin, end - begin, around);
    const std::string_view before(around, offset - begin);
    const std::string_view from(around + (offset - begin), end - offset);
    // The result is subtracted from offset, so it is the number of bytes back to where the
    // character holding offset begins.
    return offset - chunk_bytes::Utf8CharacterBack(*c.code, before, from);
}

std::size_t TextStore::Utf16Offset(std::size_t offset) const
{
    Chunks& c = *chunks_;
    // Moving to the character's start first means an offset inside a character, or between CR and
    // LF, maps to that character's first unit.
    const std::size_t start = CharacterStart(offset);
    if (c.list.empty())
        return 0;
    const std::size_t index = c.Find(start);
    const Chunk& chunk = c.list[index];
    const std::size_t within = start - c.Start(index);
    // When start lies at the chunk's end, the chunk's stored unit count is used rather than
    // counting its bytes again.
    return c.Utf16Before(index) +
           (within == chunk.length ? c.Units(index) : c.UnitsOf(chunk.Bytes().substr(0, within)));
}

std::size_t TextStore::OffsetOfUtf16(std::size_t utf16) const
{
    Chunks& c = *chunks_;
    // An index equal to the list size means utf16 lies past every chunk, so the end of the text is
    // returned.
    const std::size_t index = c.FindUnit(utf16);
    if (index == c.list.size())
        return c.size;
    return c.Start(index) + c.ByteOfUnit(c.list[index].Bytes(), utf16 - c.Utf16Before(index));
}

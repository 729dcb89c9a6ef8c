#include "engine/text_store_chunks.h"

#include "engine/chunk_bytes.h"

#include <algorithm>
#include <cstring>

using namespace chunk_bytes;
using text_store_detail::Chunk;
using text_store_detail::kUnknown;

// ---------------------------------------------------------------------------
// Keeping the chunks
// ---------------------------------------------------------------------------

// Counts the chunk's line breaks while its bytes are at hand; `paired`
// turns false when they break the CR LF rule.
TextStore::Chunks::Chunk TextStore::Chunks::Make(const std::shared_ptr<const std::string>& buffer,
                                                 std::size_t begin, std::size_t length, bool& paired) const
{
    Chunk chunk;
    chunk.buffer = buffer;
    chunk.begin = begin;
    chunk.length = length;
    const LineBreakCounts counts = CountLineBreaks(chunk.Bytes());
    paired = paired && counts.OnlyPairs();
    chunk.lineBreaks = counts.lineFeeds;
    if (!utf8)
        chunk.utf16 = chunk.length - chunk.lineBreaks;  // one unit a byte, one a CR LF
    return chunk;
}

bool TextStore::Chunks::Slice(const std::shared_ptr<const std::string>& buffer, std::size_t begin,
                              std::size_t end, std::vector<Chunk>& out) const
{
    const ChunkPlan plan = ChunkPlanner(utf8).Finish(std::string_view(*buffer).substr(begin, end - begin));
    FromPlan(buffer, begin, plan, out);
    return plan.OnlyPairs();
}

void TextStore::Chunks::FromPlan(const std::shared_ptr<const std::string>& buffer, std::size_t begin,
                                 const ChunkPlan& plan, std::vector<Chunk>& out) const
{
    out.reserve(out.size() + plan.chunks.size());
    std::size_t from = 0;
    for (const ChunkPlan::Chunk& planned : plan.chunks) {
        Chunk& chunk = out.emplace_back();
        chunk.buffer = buffer;
        chunk.begin = begin + from;
        chunk.length = planned.end - from;
        chunk.lineBreaks = planned.lineBreaks;
        if (!utf8)
            chunk.utf16 = chunk.length - chunk.lineBreaks;  // one unit a byte, one a CR LF
        from = planned.end;
    }
}

void TextStore::Chunks::Replace(std::size_t first, std::size_t last, std::vector<Chunk>&& fresh)
{
    std::size_t removedSize = 0, removedBreaks = 0, addedSize = 0, addedBreaks = 0;
    for (std::size_t i = first; i < last; ++i) {
        removedSize += list[i].length;
        removedBreaks += list[i].lineBreaks;
    }
    for (const Chunk& chunk : fresh) {
        addedSize += chunk.length;
        addedBreaks += chunk.lineBreaks;
    }
    // The table first: if it cannot grow, nothing has changed yet.
    if (first == 0 && last == list.size()) {
        list.swap(fresh);  // a whole new text: no second table
    } else {
        const std::size_t common = std::min(last - first, fresh.size());
        if (fresh.size() > common)
            list.insert(list.begin() + static_cast<std::ptrdiff_t>(last),
                        std::make_move_iterator(fresh.begin() + static_cast<std::ptrdiff_t>(common)),
                        std::make_move_iterator(fresh.end()));
        else
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(first + common),
                       list.begin() + static_cast<std::ptrdiff_t>(last));
        std::move(fresh.begin(), fresh.begin() + static_cast<std::ptrdiff_t>(common),
                  list.begin() + static_cast<std::ptrdiff_t>(first));
    }
    size = size - removedSize + addedSize;
    lineBreaks = lineBreaks - removedBreaks + addedBreaks;
    bytesValid = std::min(bytesValid, first);
    utf16Valid = std::min(utf16Valid, first);
}

// The chunks that take the place of list[first, last) when [offset, offset +
// length) inside them becomes `pieces`. Everything fits one chunk: one copy
// of at most kMax bytes. Else the pieces' buffers are shared, and so are
// the untouched ends of the first and last chunk.
std::vector<Chunk> TextStore::Chunks::NewChunks(std::size_t first, std::size_t last, std::size_t offset,
                                                std::size_t length, const TextSnapshot& pieces)
{
    std::string_view head, tail;
    if (first < last) {
        head = list[first].Bytes().substr(0, offset - Start(first));
        tail = list[last - 1].Bytes().substr(offset + length - Start(last - 1));
    }
    std::vector<Chunk> fresh;
    const std::size_t total = head.size() + pieces.Size() + tail.size();
    if (total <= kMax) {
        std::string joined;
        joined.reserve(total);
        joined.append(head);
        for (const std::string_view piece : pieces.Pieces())
            joined.append(piece);
        joined.append(tail);
        if (!joined.empty())
            Slice(std::make_shared<const std::string>(std::move(joined)), 0, total, fresh);
        return fresh;
    }
    bool paired = true;  // the caller has checked the rule already
    if (!head.empty())
        fresh.push_back(Make(list[first].buffer, list[first].begin, head.size(), paired));
    for (std::size_t i = 0; i < pieces.Pieces().size(); ++i) {
        const std::string_view piece = pieces.Pieces()[i];
        const std::shared_ptr<const std::string>& owner = pieces.OwnerOf(i);
        const auto begin = static_cast<std::size_t>(piece.data() - owner->data());
        Slice(owner, begin, begin + piece.size(), fresh);
    }
    if (!tail.empty()) {
        const Chunk& chunk = list[last - 1];
        fresh.push_back(Make(chunk.buffer, chunk.begin + chunk.length - tail.size(), tail.size(), paired));
    }
    return fresh;
}

std::size_t TextStore::Chunks::MergePair(std::size_t first)
{
    std::string joined;
    joined.reserve(list[first].length + list[first + 1].length);
    joined.append(list[first].Bytes()).append(list[first + 1].Bytes());
    const auto buffer = std::make_shared<const std::string>(std::move(joined));
    std::vector<Chunk> fresh;
    Slice(buffer, 0, buffer->size(), fresh);
    const std::size_t count = fresh.size();
    Replace(first, first + 2, std::move(fresh));
    return count;
}

bool TextStore::Chunks::IsEdgeRight(std::size_t index) const
{
    char before[3];
    std::size_t have = 0;
    for (std::size_t i = index; i-- > 0 && have < 3;) {
        const std::string_view bytes = list[i].Bytes();
        for (std::size_t k = bytes.size(); k-- > 0 && have < 3;)
            before[2 - have++] = bytes[k];
    }
    return MayStartChunk({before + 3 - have, have}, static_cast<unsigned char>(list[index].Bytes()[0]), utf8);
}

// Restores the table's rules around list[first, first + count), the chunks
// an edit just made: no edge inside a character or a CR LF pair (the edges
// in front of and behind them included), and no chunk under kMin while it
// has a neighbour to join. Each merge copies two chunks at most.
void TextStore::Chunks::Settle(std::size_t first, std::size_t count)
{
    std::size_t end = first + count;
    for (std::size_t i = first; i <= end && i <= list.size();) {
        std::size_t pair;
        if (i < end && i < list.size() && list.size() > 1 && list[i].length < kMin) {
            const bool left = i > 0 && (i + 1 == list.size() || list[i - 1].length <= list[i + 1].length);
            pair = left ? i - 1 : i;
        } else if (i > 0 && i < list.size() && !IsEdgeRight(i)) {
            pair = i - 1;
        } else {
            ++i;
            continue;
        }
        // The range now covers the merged pair as well; look again from the
        // chunks the pair became.
        end = std::max(end, pair + 2) - 2 + MergePair(pair);
        i = pair;
    }
}

// ---------------------------------------------------------------------------
// Finding chunks
// ---------------------------------------------------------------------------

void TextStore::Chunks::RepairBytes()
{
    for (std::size_t i = bytesValid; i < list.size(); ++i) {
        list[i].cachedStart = i == 0 ? 0 : list[i - 1].cachedStart + list[i - 1].length;
        list[i].cachedLineBreaksBefore = i == 0 ? 0 : list[i - 1].cachedLineBreaksBefore + list[i - 1].lineBreaks;
    }
    bytesValid = list.size();
}

std::size_t TextStore::Chunks::Start(std::size_t index)
{
    RepairBytes();
    return list[index].cachedStart;
}

std::size_t TextStore::Chunks::LineBreaksBefore(std::size_t index)
{
    RepairBytes();
    return list[index].cachedLineBreaksBefore;
}

std::size_t TextStore::Chunks::Utf16Before(std::size_t index)
{
    RepairUtf16Through(index);
    return list[index].cachedUtf16Before;
}

std::size_t TextStore::Chunks::Find(std::size_t offset)
{
    RepairBytes();
    const auto after = std::upper_bound(list.begin(), list.end(), offset,
                                        [](std::size_t at, const Chunk& chunk) { return at < chunk.cachedStart; });
    return static_cast<std::size_t>(after - list.begin()) - 1;
}

std::size_t TextStore::Chunks::UnitsOf(std::string_view bytes) const
{
    if (utf8)
        return code->DecodedLength(bytes, LineBreaks::Paragraphs);
    return bytes.size() - CountLineFeeds(bytes);
}

std::size_t TextStore::Chunks::Units(std::size_t index)
{
    Chunk& chunk = list[index];
    if (chunk.utf16 == kUnknown)
        chunk.utf16 = UnitsOf(chunk.Bytes());
    return chunk.utf16;
}

void TextStore::Chunks::RepairUtf16Through(std::size_t index)
{
    for (; utf16Valid <= index; ++utf16Valid) {
        const std::size_t i = utf16Valid;
        list[i].cachedUtf16Before = i == 0 ? 0 : list[i - 1].cachedUtf16Before + Units(i - 1);
    }
}

// Counts only as far as it has to, so a position near the start of a large
// UTF-8 text decodes little of it.
std::size_t TextStore::Chunks::FindUnit(std::size_t unit)
{
    if (list.empty())
        return 0;
    RepairUtf16Through(0);
    while (list[utf16Valid - 1].cachedUtf16Before + Units(utf16Valid - 1) <= unit) {
        if (utf16Valid == list.size())
            return list.size();
        RepairUtf16Through(utf16Valid);
    }
    const auto end = list.begin() + static_cast<std::ptrdiff_t>(utf16Valid);
    const auto after = std::upper_bound(list.begin(), end, unit,
                                        [](std::size_t u, const Chunk& chunk) { return u < chunk.cachedUtf16Before; });
    return static_cast<std::size_t>(after - list.begin()) - 1;
}

std::size_t TextStore::Chunks::ByteOfUnit(std::string_view bytes, std::size_t unit) const
{
    if (utf8)
        return Utf8ByteOfUnit(*code, bytes, unit);
    std::size_t at = 0;
    // One unit a byte, except that a CR LF pair takes two bytes.
    for (std::size_t lineFeed = bytes.find('\n'); lineFeed != std::string_view::npos;
         lineFeed = bytes.find('\n', at)) {
        const std::size_t carriageReturn = lineFeed - 1;
        if (unit <= carriageReturn - at)
            break;
        unit -= carriageReturn - at + 1;
        at = lineFeed + 1;
    }
    return at + unit;
}

// ---------------------------------------------------------------------------
// Bytes
// ---------------------------------------------------------------------------

void TextStore::Chunks::CopyOut(std::size_t offset, std::size_t length, char* out)
{
    if (length == 0)
        return;
    for (std::size_t i = Find(offset); length > 0; ++i) {
        const std::string_view bytes = list[i].Bytes().substr(offset - Start(i));
        const std::size_t take = std::min(length, bytes.size());
        std::memcpy(out, bytes.data(), take);
        out += take;
        offset += take;
        length -= take;
    }
}

char TextStore::Chunks::ByteAt(std::size_t offset)
{
    const std::size_t index = Find(offset);
    return list[index].Bytes()[offset - Start(index)];
}

std::size_t TextStore::Chunks::LineFeedAt(std::size_t index)
{
    RepairBytes();
    const auto after = std::partition_point(list.begin(), list.end(), [index](const Chunk& chunk) {
        return chunk.cachedLineBreaksBefore <= index;
    });
    const std::size_t holder = static_cast<std::size_t>(after - list.begin()) - 1;
    const std::string_view bytes = list[holder].Bytes();
    std::size_t at = bytes.find('\n');
    for (std::size_t skip = index - LineBreaksBefore(holder); skip > 0; --skip)
        at = bytes.find('\n', at + 1);
    return Start(holder) + at;
}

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

// Cuts a buffer into chunks of kMax bytes at most, at the edges PickCut picks.
std::vector<Chunk> TextStore::Chunks::Slice(const std::shared_ptr<const std::string>& buffer) const
{
    std::vector<Chunk> chunks;
    const std::string_view bytes(*buffer);
    chunks.reserve(bytes.size() / kTarget + 1);
    std::size_t from = 0;
    while (from < bytes.size()) {
        const std::size_t to = bytes.size() - from > kMax ? PickCut(bytes, from, utf8) : bytes.size();
        Chunk& chunk = chunks.emplace_back();
        chunk.buffer = buffer;
        chunk.begin = from;
        chunk.length = to - from;
        chunk.lineBreaks = CountLineFeeds(bytes.substr(from, to - from));
        if (!utf8)
            chunk.utf16 = chunk.length - chunk.lineBreaks;  // one unit a byte, one a CR LF
        from = to;
    }
    return chunks;
}

void TextStore::Chunks::Replace(std::size_t first, std::size_t last, std::vector<Chunk>&& fresh)
{
    for (std::size_t i = first; i < last; ++i) {
        size -= list[i].length;
        lineBreaks -= list[i].lineBreaks;
    }
    for (const Chunk& chunk : fresh) {
        size += chunk.length;
        lineBreaks += chunk.lineBreaks;
    }
    bytesValid = std::min(bytesValid, first);
    utf16Valid = std::min(utf16Valid, first);
    if (first == 0 && last == list.size()) {
        list.swap(fresh);  // a whole new text: no second table
        return;
    }
    const std::size_t common = std::min(last - first, fresh.size());
    std::move(fresh.begin(), fresh.begin() + common, list.begin() + first);
    if (fresh.size() > common)
        list.insert(list.begin() + last, std::make_move_iterator(fresh.begin() + common),
                    std::make_move_iterator(fresh.end()));
    else
        list.erase(list.begin() + first + common, list.begin() + last);
}

std::size_t TextStore::Chunks::Splice(std::size_t first, std::size_t last, std::string&& bytes)
{
    std::vector<Chunk> fresh = Slice(std::make_shared<const std::string>(std::move(bytes)));
    const std::size_t count = fresh.size();
    Replace(first, last, std::move(fresh));
    return count;
}

std::size_t TextStore::Chunks::MergePair(std::size_t first)
{
    std::string joined;
    joined.reserve(list[first].length + list[first + 1].length);
    joined.append(list[first].Bytes()).append(list[first + 1].Bytes());
    return Splice(first, first + 2, std::move(joined));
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
// an edit just made: no edge inside a character or a CR LF pair, and no
// chunk under kMin while it has a neighbour to join.
void TextStore::Chunks::Settle(std::size_t first, std::size_t count)
{
    for (;;) {
        std::size_t pair;
        if (count == 1 && list.size() > 1 && list[first].length < kMin) {
            const bool left = first > 0 && (first + 1 == list.size() || list[first - 1].length <= list[first + 1].length);
            pair = left ? first - 1 : first;
        } else if (first > 0 && first < list.size() && !IsEdgeRight(first)) {
            pair = first - 1;
        } else if (first + count > 0 && first + count < list.size() && !IsEdgeRight(first + count)) {
            pair = first + count - 1;
        } else {
            return;
        }
        // The range now covers the merged pair as well.
        const std::size_t end = std::max(first + count, pair + 2);
        first = std::min(first, pair);
        count = end - 2 + MergePair(pair) - first;
    }
}

// ---------------------------------------------------------------------------
// Finding chunks
// ---------------------------------------------------------------------------

void TextStore::Chunks::RepairBytes()
{
    for (std::size_t i = bytesValid; i < list.size(); ++i) {
        list[i].start = i == 0 ? 0 : list[i - 1].End();
        list[i].lineBreaksBefore = i == 0 ? 0 : list[i - 1].lineBreaksBefore + list[i - 1].lineBreaks;
    }
    bytesValid = list.size();
}

std::size_t TextStore::Chunks::Find(std::size_t offset)
{
    RepairBytes();
    const auto after = std::upper_bound(list.begin(), list.end(), offset,
                                        [](std::size_t at, const Chunk& chunk) { return at < chunk.start; });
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
        list[i].utf16Before = i == 0 ? 0 : list[i - 1].utf16Before + Units(i - 1);
    }
}

// Counts only as far as it has to, so a position near the start of a large
// UTF-8 text decodes little of it.
std::size_t TextStore::Chunks::FindUnit(std::size_t unit)
{
    if (list.empty())
        return 0;
    RepairUtf16Through(0);
    while (list[utf16Valid - 1].utf16Before + Units(utf16Valid - 1) <= unit) {
        if (utf16Valid == list.size())
            return list.size();
        RepairUtf16Through(utf16Valid);
    }
    const auto end = list.begin() + static_cast<std::ptrdiff_t>(utf16Valid);
    const auto after = std::upper_bound(list.begin(), end, unit,
                                        [](std::size_t u, const Chunk& chunk) { return u < chunk.utf16Before; });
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
        const std::string_view bytes = list[i].Bytes().substr(offset - list[i].start);
        const std::size_t take = std::min(length, bytes.size());
        std::memcpy(out, bytes.data(), take);
        out += take;
        offset += take;
        length -= take;
    }
}

char TextStore::Chunks::ByteAt(std::size_t offset)
{
    const Chunk& chunk = list[Find(offset)];
    return chunk.Bytes()[offset - chunk.start];
}

std::size_t TextStore::Chunks::LineFeedAt(std::size_t index)
{
    RepairBytes();
    const auto after = std::partition_point(list.begin(), list.end(),
                                            [index](const Chunk& chunk) { return chunk.lineBreaksBefore <= index; });
    const Chunk& chunk = *(after - 1);
    const std::string_view bytes = chunk.Bytes();
    std::size_t at = bytes.find('\n');
    for (std::size_t skip = index - chunk.lineBreaksBefore; skip > 0; --skip)
        at = bytes.find('\n', at + 1);
    return chunk.start + at;
}

#pragma once
// TextStore's chunk table: the chunks in order, with running sums of their
// bytes, line breaks and UTF-16 units, repaired lazily after edits. Only the
// store's own files include this.

#include "engine/chunk_plan.h"
#include "engine/text_store.h"

#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace text_store_detail {

inline constexpr std::size_t kUnknown = std::numeric_limits<std::size_t>::max();

// A slice of a buffer that nobody changes any more.
struct Chunk {
    std::shared_ptr<const std::string> buffer;
    std::size_t begin = 0;  // where the chunk's bytes start in `buffer`
    std::size_t length = 0;
    std::size_t lineBreaks = 0;
    std::size_t utf16 = kUnknown;  // UTF-8 is decoded to count it only when asked
    // Running sums of the chunks in front. An edit makes them stale; read
    // them only through TextStore::Chunks' Start, LineBreaksBefore and
    // Utf16Before, which repair them first.
    std::size_t cachedStart = 0;
    std::size_t cachedLineBreaksBefore = 0;
    std::size_t cachedUtf16Before = 0;

    std::string_view Bytes() const { return {buffer->data() + begin, length}; }
};

}  // namespace text_store_detail

// Not safe to share between threads, not even for queries: they repair the
// running sums and count UTF-16 units as they go.
struct TextStore::Chunks {
    using Chunk = text_store_detail::Chunk;

    const CodePage* code;
    bool utf8;
    std::vector<Chunk> list;
    std::size_t size = 0;
    std::size_t lineBreaks = 0;
    // list[0, bytesValid) have right cached starts and line break sums, and
    // list[0, utf16Valid) right UTF-16 sums. An edit lowers them; reads
    // repair from there, so a run of edits pays the repair once.
    std::size_t bytesValid = 0;
    std::size_t utf16Valid = 0;

    explicit Chunks(const CodePage& codePage) : code(&codePage), utf8(&codePage == &Utf8CodePage()) {}

    // ---- making chunks ----
    // One chunk of buffer[begin, begin + length), its counts filled in;
    // `paired` turns false when its bytes break the CR LF rule.
    Chunk Make(const std::shared_ptr<const std::string>& buffer, std::size_t begin, std::size_t length,
               bool& paired) const;
    // buffer[begin, end) cut into chunks of at most kMax bytes, appended to
    // `out`. Returns false when a chunk breaks the CR LF rule.
    bool Slice(const std::shared_ptr<const std::string>& buffer, std::size_t begin, std::size_t end,
               std::vector<Chunk>& out) const;
    // The chunks `plan` made of buffer[begin, begin + plan.size), appended
    // to `out`; the plan was made by this table's rules (plan.utf8 == utf8).
    void FromPlan(const std::shared_ptr<const std::string>& buffer, std::size_t begin, const ChunkPlan& plan,
                  std::vector<Chunk>& out) const;

    // ---- changing the table ----
    // The chunks that take the place of list[first, last) (the chunks that
    // hold the edit; none in an empty table) when [offset, offset + length)
    // becomes `pieces`. Changes nothing yet.
    std::vector<Chunk> NewChunks(std::size_t first, std::size_t last, std::size_t offset, std::size_t length,
                                 const TextSnapshot& pieces);
    // Puts `fresh` in place of list[first, last), keeping the totals.
    void Replace(std::size_t first, std::size_t last, std::vector<Chunk>&& fresh);
    // Joins list[first] and list[first + 1] and cuts them again; returns the
    // number of chunks they became.
    std::size_t MergePair(std::size_t first);
    // True when list[index] (index > 0) may start where it does.
    bool IsEdgeRight(std::size_t index) const;
    // Restores the table's rules around list[first, first + count), the
    // chunks an edit just made.
    void Settle(std::size_t first, std::size_t count);

    // ---- the running sums, repaired before they are read ----
    std::size_t Start(std::size_t index);
    std::size_t End(std::size_t index) { return Start(index) + list[index].length; }
    std::size_t LineBreaksBefore(std::size_t index);
    std::size_t Utf16Before(std::size_t index);

    // ---- finding chunks (the table must not be empty) ----
    void RepairBytes();
    // The chunk holding byte `offset`; the last chunk for offset == size.
    std::size_t Find(std::size_t offset);
    // UTF-16 units of list[index], counted on the first call.
    std::size_t Units(std::size_t index);
    // UTF-16 units of whole characters of the text.
    std::size_t UnitsOf(std::string_view bytes) const;
    // Makes the UTF-16 sums right for list[0 .. index].
    void RepairUtf16Through(std::size_t index);
    // The chunk holding UTF-16 position `unit`, or list.size() past the end.
    std::size_t FindUnit(std::size_t unit);
    // The byte in `bytes` (whole characters) where position `unit` (less
    // than their length) starts, or the start of the surrogate pair it splits.
    std::size_t ByteOfUnit(std::string_view bytes, std::size_t unit) const;

    // ---- bytes (the table must not be empty) ----
    // Copies text[offset, offset + length) to `out`.
    void CopyOut(std::size_t offset, std::size_t length, char* out);
    char ByteAt(std::size_t offset);
    // The offset of LF number `index` (0-based, index < lineBreaks).
    std::size_t LineFeedAt(std::size_t index);
};

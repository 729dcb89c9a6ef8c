#pragma once
// TextStore: the text area's text, held as the bytes of the document's code
// page exactly as they will be saved. Line breaks are CR LF pairs only: a CR
// is always followed by LF and an LF always follows a CR (callers keep that
// rule; NormalizeLineBreaks makes any bytes follow it).
//
// The bytes live in chunks of about 4 to 16 KiB. A chunk is a slice of an
// immutable buffer shared by pointer: the buffer a file was read into is
// adopted whole and sliced, and an edited chunk gets a buffer of its own. No
// buffer is ever changed once a chunk points into it, so a Snapshot taken
// before an edit stays valid, on any thread, for as long as it is kept.
//
// Chunk edges fall where decoding may stop and start again: never between
// CR and LF, never in front of a UTF-8 continuation byte. So the decoded
// length of the text is the sum of its chunks' decoded lengths, and a chunk
// decodes on its own. Edges are placed after a space where one is near. (The
// one exception is broken UTF-8: inside a run of more than three continuation
// bytes, each an escaped byte of its own, an edge may fall in front of one
// that has three more in front of it, so that such a run is cut too.)
//
// A paragraph is the bytes between two CR LF pairs (or an end of the text).
// Positions are byte offsets from 0 to Size(); "UTF-16 positions" count the
// text as the text area shows it: each character as its UTF-16 units in the
// code page's lossless decoding, each CR LF as one unit.
//
// An offset or range past the end throws std::out_of_range, an edit that
// would break the CR LF rule std::logic_error, and the text stays as it was.
// Queries update cached counts, so a store belongs to one thread at a time;
// other threads get Snapshots. Edits leave cached counts stale and queries
// repair them; every read of a cached count goes through the repair, so any
// edit may follow any other with no query between them.

#include "engine/chunk_plan.h"
#include "engine/text_snapshot.h"
#include "vcl/code_page.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class TextStore {
public:
    explicit TextStore(const CodePage& codePage);
    ~TextStore();
    TextStore(TextStore&&) noexcept;
    TextStore& operator=(TextStore&&) noexcept;

    const CodePage& Code() const { return *codePage_; }

    // ---- the whole text ----
    // Makes `bytes` the whole text, taking the buffer without copying it.
    // Any bytes are accepted: where they break the CR LF rule (a lone CR or
    // LF), every line break is first made CR LF, as NormalizeLineBreaks
    // does; then the text is a new buffer.
    void Adopt(std::string&& bytes);
    // The same for bytes that `plan` was made of (a ChunkPlanner of this
    // store's code page went over exactly these bytes): the chunks are
    // taken from the plan without reading the bytes again. Any other plan
    // is ignored.
    void Adopt(std::string&& bytes, ChunkPlan&& plan);
    std::size_t Size() const;
    bool Empty() const { return Size() == 0; }
    // Number of CR LF pairs; the text has one paragraph more.
    std::size_t LineBreakCount() const;
    // Length in UTF-16 positions.
    std::size_t Utf16Size() const;
    TextSnapshot Snapshot() const;
    // The bytes of [offset, offset + length) as pieces. Whole chunks are
    // shared, not copied; short pieces are copied, so a few bytes never keep
    // a large buffer alive.
    TextSnapshot Slice(std::size_t offset, std::size_t length) const;

    // ---- reading and editing ----
    // `offset` + `length` within the text.
    std::string Read(std::size_t offset, std::size_t length) const;
    char At(std::size_t offset) const;
    // Inserts `bytes` at `offset`. The result must keep the CR LF rule: the
    // offset is not between CR and LF, and `bytes` hold CR only before LF.
    void Insert(std::size_t offset, std::string_view bytes);
    // Removes `length` bytes at `offset`; neither end splits a CR LF pair.
    void Erase(std::size_t offset, std::size_t length);
    // Puts `bytes` in place of [offset, offset + length) in one step: when
    // it throws (a broken rule, out of memory), the text is as it was. The
    // pieces of a snapshot become chunks as they are, without a copy.
    void Replace(std::size_t offset, std::size_t length, std::string_view bytes);
    void Replace(std::size_t offset, std::size_t length, const TextSnapshot& pieces);

    // ---- paragraphs ----
    // Start of the paragraph that holds `offset` (just after a CR LF, or 0).
    std::size_t ParagraphStart(std::size_t offset) const;
    // End of the paragraph that holds `offset`: the offset of its CR, or Size().
    std::size_t ParagraphEnd(std::size_t offset) const;
    // Number of CR LF pairs in front of `offset`.
    std::size_t ParagraphIndex(std::size_t offset) const;
    // Start of paragraph number `index` (0 .. LineBreakCount()).
    std::size_t ParagraphStartAt(std::size_t index) const;

    // ---- chunk edges, where long paragraphs are cut for layout ----
    // The last chunk edge at or before `offset` (0 counts as an edge).
    std::size_t ChunkEdgeAtOrBefore(std::size_t offset) const;
    // The first chunk edge after `offset`, or Size().
    std::size_t ChunkEdgeAfter(std::size_t offset) const;

    // ---- characters ----
    // The start of the character that holds `offset` (the offset itself,
    // unless it is inside a multi-byte character or between CR and LF).
    std::size_t CharacterStart(std::size_t offset) const;

    // ---- UTF-16 positions ----
    std::size_t Utf16Offset(std::size_t offset) const;
    // The byte offset of a UTF-16 position; a position inside a surrogate
    // pair gives the start of its character. Clamped to Size().
    std::size_t OffsetOfUtf16(std::size_t utf16) const;

private:
    struct Chunks;
    const CodePage* codePage_;
    std::unique_ptr<Chunks> chunks_;
};

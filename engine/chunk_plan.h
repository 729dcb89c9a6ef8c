#pragma once
// Where a text is cut into TextStore's chunks, with each chunk's line breaks
// counted: worked out as the text grows (a file read a block at a time, each
// block cut and counted while it is still in the processor's cache) or over
// a whole text at once. The store makes its chunks from a plan without
// looking at the bytes again, so a file that was planned while it was read
// is gone over once, not once for reading and once for the store.

#include <cstddef>
#include <string_view>
#include <vector>

struct ChunkPlan {
    struct Chunk {
        std::size_t end;         // just past the chunk's last byte
        std::size_t lineBreaks;  // LF bytes; each is one CR LF where OnlyPairs()
    };
    std::vector<Chunk> chunks;
    std::size_t size = 0;     // the bytes planned: chunks.back().end, or 0
    bool utf8 = false;        // cut by UTF-8's rules (never inside a character)
    std::size_t loneBreaks = 0;  // CRs and LFs that are not half of a CR LF

    // Every CR is followed by LF and every LF follows a CR.
    bool OnlyPairs() const { return loneBreaks == 0; }
};

class ChunkPlanner {
public:
    explicit ChunkPlanner(bool utf8) { plan_.utf8 = utf8; }

    // `text` is the whole text so far: what it was at the call before, and
    // more. Plans the chunks that no later byte can change.
    void Grow(std::string_view text);
    // `text` is the whole text: plans the rest and hands the plan over.
    ChunkPlan Finish(std::string_view text);

private:
    void Cut(std::string_view text, std::size_t to);

    ChunkPlan plan_;
    std::size_t from_ = 0;  // where the next chunk starts
};

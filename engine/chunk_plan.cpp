#include "engine/chunk_plan.h"

#include "engine/chunk_bytes.h"

#include <utility>

using namespace chunk_bytes;

// A chunk that starts at from_ is cut only once more than kMax bytes follow
// it, and PickCut looks no further than from_ + kTarget: so each cut is the
// one a plan of the whole text makes, however the text arrived.
void ChunkPlanner::Grow(std::string_view text)
{
    while (text.size() - from_ > kMax)
        Cut(text, PickCut(text, from_, plan_.utf8));
}

ChunkPlan ChunkPlanner::Finish(std::string_view text)
{
    Grow(text);
    if (text.size() > from_)
        Cut(text, text.size());
    plan_.size = text.size();
    from_ = 0;
    return std::exchange(plan_, ChunkPlan{{}, 0, plan_.utf8, 0});
}

void ChunkPlanner::Cut(std::string_view text, std::size_t to)
{
    const LineBreakCounts counts = CountLineBreaks(text.substr(from_, to - from_));
    plan_.loneBreaks += counts.carriageReturns + counts.lineFeeds - 2 * counts.pairs;
    plan_.chunks.push_back({to, counts.lineFeeds});
    from_ = to;
}

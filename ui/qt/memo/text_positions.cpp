/*
 * Converts between the store's byte offsets and the int UTF-16 positions, reading through the
 * owning MemoView's TextStore. Count, PositionOf and OffsetOf clamp into the text and to INT_MAX,
 * and Slice is built on OffsetOf and PositionOf, decoding only the characters the asked range
 * touches.
 */
#include "ui/qt/memo/text_positions.h"

#include "ui/qt/memo/view.h"

#include <algorithm>
#include <climits>
#include <utility>

namespace {

int ClampToInt(std::size_t value)
{
    return static_cast<int>(std::min<std::size_t>(value, INT_MAX));
}

} // namespace

int MemoTextPositions::Count() const
{
    return ClampToInt(view_.Store().Utf16Size());
}

int MemoTextPositions::PositionOf(std::size_t offset) const
{
    return ClampToInt(view_.Store().Utf16Offset(std::min(offset, view_.Store().Size())));
}

std::size_t MemoTextPositions::OffsetOf(int position) const
{
    return view_.Store().OffsetOfUtf16(static_cast<std::size_t>(std::clamp(position, 0, Count())));
}

QString MemoTextPositions::Slice(int from, int to) const
{
    const int count = Count();
    from = std::clamp(from, 0, count);
    to = std::clamp(to, 0, count);
    if (from > to)
        std::swap(from, to);
    if (from == to)
        return {};
    // Decode whole characters, then cut to the units asked for: either end
    // may fall between the halves of a surrogate pair.
    const std::size_t first = OffsetOf(from);
    const std::size_t toStart = OffsetOf(to);
    // When `to` is the second half of a surrogate pair, decoding runs to the next character's
    // start so that the whole pair is decoded before mid() cuts it.
    const std::size_t last = PositionOf(toStart) == to ? toStart : OffsetOf(to + 1);
    const int lead = from - PositionOf(first);
    return view_.Decoded(first, last).mid(lead, to - from);
}

/*
 * Decodes a byte range of one paragraph and keeps, for each UTF-16 position, its byte offset from
 * the window's start. The decoded text, with its separators made visible, is given to a
 * QTextLayout for cursor and word queries. An empty map makes positions and byte counts one to
 * one.
 */
#include "ui/qt/memo/text_window.h"

#include "engine/text_store.h"
#include "ui/qt/memo/layout_unit.h"
#include "ui/qt/memo/visible_separators.h"

#include <algorithm>

TextWindow::TextWindow(const TextStore& store, std::size_t from, std::size_t to) : start_(from), end_(to)
{
    const std::string bytes = store.Read(from, to - from);
    text_ = DecodeUnit(bytes, store.Code());
    offsets_ = ByteMap(bytes, text_);
    layout_.setText(WithVisibleSeparators(text_));  // wrapped as the units are
}

int TextWindow::PositionOf(std::size_t offset) const
{
    const std::size_t within = std::min(offset, end_) - std::min(offset, start_);
    if (offsets_.empty())
        return static_cast<int>(within);
    // The first position whose byte offset is not below `within`.
    return static_cast<int>(std::lower_bound(offsets_.begin(), offsets_.end(), within) - offsets_.begin());
}

std::size_t TextWindow::OffsetOf(int position) const
{
    const int clamped = std::clamp(position, 0, Length());
    return start_ + (offsets_.empty() ? static_cast<std::size_t>(clamped) : offsets_[clamped]);
}

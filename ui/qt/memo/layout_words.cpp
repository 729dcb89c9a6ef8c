// MemoLayout's caret steps and words. Each is found in the laid-out unit of
// its offset, whose layout knows the graphemes and words. Cuts fall on
// grapheme boundaries, so character steps need nothing more; a word may run
// over a cut, so where a word move or a word stops at one, it is looked for
// again in a window of the paragraph around the offset (text_window.h)
// that the cut does not end.

#include "ui/qt/memo/layout.h"

#include "ui/qt/memo/layout_unit.h"
#include "ui/qt/memo/text_window.h"

#include <algorithm>

namespace {

// The first window reaches this far either side; each next one four
// times as far, up to WordReach.
constexpr std::size_t FirstReach = 1024;

} // namespace

// A paragraph break is one step of its own, as in the stock field.
std::size_t MemoLayout::NextCursorPosition(std::size_t offset, QTextLayout::CursorMode mode)
{
    if (offset >= store_.Size())
        return store_.Size();
    const Unit unit = UnitAt(offset);
    if (offset == unit.end)
        return unit.end + 2;
    const LaidOutUnit& laid = Laid(unit);
    const std::size_t next = laid.OffsetOf(laid.NextPosition(laid.PositionOf(offset), mode));
    if (mode == QTextLayout::SkipWords && next == unit.end && !EndsParagraph(unit.end))
        return WordStepAcross(offset, true);
    return next;
}

std::size_t MemoLayout::PreviousCursorPosition(std::size_t offset, QTextLayout::CursorMode mode)
{
    if (offset == 0)
        return 0;
    offset = std::min(offset, store_.Size());
    Unit unit = UnitAt(offset);
    if (offset == unit.start) {
        if (store_.At(offset - 1) == '\n')
            return offset - 2;
        unit = UnitAt(offset - 1);
    }
    const LaidOutUnit& laid = Laid(unit);
    const std::size_t previous =
        laid.OffsetOf(laid.Layout().previousCursorPosition(laid.PositionOf(offset), mode));
    if (mode == QTextLayout::SkipWords && previous == unit.start && !StartsParagraph(unit.start))
        return WordStepAcross(offset, false);
    return previous;
}

std::pair<std::size_t, std::size_t> MemoLayout::WordAt(std::size_t offset)
{
    const Unit unit = UnitAt(offset);
    const LaidOutUnit& laid = Laid(unit);
    const auto [from, to] = laid.WordAround(laid.PositionOf(offset));
    const std::pair word{laid.OffsetOf(from), laid.OffsetOf(to)};
    const bool cutAtStart = word.first == unit.start && !StartsParagraph(unit.start);
    const bool cutAtEnd = word.second == unit.end && !EndsParagraph(unit.end);
    return cutAtStart || cutAtEnd ? WordAcross(offset) : word;
}

bool MemoLayout::StartsParagraph(std::size_t start) const { return start == 0 || store_.At(start - 1) == '\n'; }

// A word move only looks at the characters it passes, so a window that
// starts (forward) or ends (backward) at the offset answers as the whole
// paragraph would, unless the move runs to the window's far end.
std::size_t MemoLayout::WordStepAcross(std::size_t offset, bool forward) const
{
    const std::size_t p0 = store_.ParagraphStart(offset);
    const std::size_t p1 = store_.ParagraphEnd(offset);
    for (std::size_t reach = FirstReach;; reach *= 4) {
        const bool widest = reach >= WordReach;
        if (forward) {
            const std::size_t to = p1 - offset <= reach ? p1 : store_.CharacterStart(offset + reach);
            const TextWindow window(store_, offset, to);
            const QTextLayout& layout = window.Layout();
            const int step = layout.nextCursorPosition(0, QTextLayout::SkipWords);
            if (step < window.Length() || to == p1)
                return window.OffsetOf(step);
            // As far as WordReach goes, to the last grapheme boundary.
            if (widest)
                return window.OffsetOf(std::max(1, layout.previousCursorPosition(step, QTextLayout::SkipCharacters)));
        } else {
            const std::size_t from = offset - p0 <= reach ? p0 : store_.CharacterStart(offset - reach);
            const TextWindow window(store_, from, offset);
            const QTextLayout& layout = window.Layout();
            const int step = layout.previousCursorPosition(window.Length(), QTextLayout::SkipWords);
            if (step > 0 || from == p0)
                return window.OffsetOf(step);
            if (widest)
                return window.OffsetOf(layout.nextCursorPosition(0, QTextLayout::SkipCharacters));
        }
    }
}

// The word found in a window around the offset is the paragraph's word
// unless it reaches an end of the window that is not the paragraph's.
std::pair<std::size_t, std::size_t> MemoLayout::WordAcross(std::size_t offset) const
{
    const std::size_t p0 = store_.ParagraphStart(offset);
    const std::size_t p1 = store_.ParagraphEnd(offset);
    for (std::size_t reach = FirstReach;; reach *= 4) {
        const std::size_t from = offset - p0 <= reach ? p0 : store_.CharacterStart(offset - reach);
        const std::size_t to = p1 - offset <= reach ? p1 : store_.CharacterStart(offset + reach);
        const TextWindow window(store_, from, to);
        const QTextLayout& layout = window.Layout();
        auto [start, end] = WordAround(layout, window.PositionOf(offset));
        const bool cutAtStart = start == 0 && from != p0;
        const bool cutAtEnd = end == window.Length() && to != p1;
        if (!(cutAtStart || cutAtEnd))
            return {window.OffsetOf(start), window.OffsetOf(end)};
        if (reach < WordReach)
            continue;
        // A word longer than the window: as much of it as the window holds,
        // in whole graphemes.
        if (cutAtStart)
            start = layout.nextCursorPosition(0, QTextLayout::SkipCharacters);
        if (cutAtEnd)
            end = std::max(start, layout.previousCursorPosition(end, QTextLayout::SkipCharacters));
        return {window.OffsetOf(start), window.OffsetOf(end)};
    }
}

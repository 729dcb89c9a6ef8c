/*
 * Keeps MemoLayout's laid-out units in a vector sorted by first byte, searched by binary search,
 * with a running weight and a use clock for eviction, beside a sorted list of cuts found for long
 * paragraphs. Find and FindCut look up; Keep and KeepCut add fresh work; TextChanged drops what an
 * edit touched and shifts later offsets by the size change. DropMoved, DropAgainst and Drop remove
 * units the layout knows to be stale, and Clear empties everything but the look and the layout
 * count.
 */
#include "ui/qt/memo/layout_cache.h"

#include "ui/qt/memo/layout_cut.h"

#include <algorithm>

namespace {

// About 20 MiB of shaped glyphs: many screenfuls, even of the longest units.
constexpr std::size_t Budget = std::size_t(1) << 19;
// Cuts kept at most: a walk through a paragraph of 60 MiB.
constexpr std::size_t CutBudget = 4096;

} // namespace

std::vector<std::unique_ptr<LaidOutUnit>>::iterator MemoLayout::Cache::LowerBound(std::size_t start)
{
    return std::lower_bound(units_.begin(), units_.end(), start,
                            [](const std::unique_ptr<LaidOutUnit>& unit, std::size_t at) { return unit->Start() < at; });
}

LaidOutUnit* MemoLayout::Cache::Find(std::size_t start, std::size_t end)
{
    const auto at = LowerBound(start);
    if (at == units_.end() || (*at)->Start() != start)
        return nullptr;
    // Same start, other end: the kept unit no longer matches the unit asked for, so it goes here,
    // its weight with it, and the caller lays out afresh.
    if ((*at)->End() != end) {
        weight_ -= (*at)->Weight();
        units_.erase(at);
        return nullptr;
    }
    (*at)->lastUse = ++clock_;
    return at->get();
}

LaidOutUnit& MemoLayout::Cache::Keep(std::unique_ptr<LaidOutUnit> unit)
{
    ++layoutsDone;
    unit->lastUse = ++clock_;
    weight_ += unit->Weight();
    // Moving the unique_ptr leaves the object where it is, so this reference stays valid in
    // whichever slot it lands.
    LaidOutUnit& kept = *unit;
    const auto at = LowerBound(unit->Start());
    if (at != units_.end() && (*at)->Start() == unit->Start()) {
        weight_ -= (*at)->Weight();
        *at = std::move(unit);
    } else {
        units_.insert(at, std::move(unit));
    }
    // Trim spares the unit just kept, so the returned reference survives even when that unit alone
    // is over the budget.
    if (weight_ > Budget)
        Trim(&kept);
    return kept;
}

void MemoLayout::Cache::Trim(const LaidOutUnit* keep)
{
    // Every unit's last use is its own tick of the clock: the oldest go
    // first, up to the last use that frees enough.
    std::vector<std::pair<std::uint64_t, std::size_t>> byAge;
    byAge.reserve(units_.size());
    for (const auto& unit : units_)
        if (unit.get() != keep)
            byAge.emplace_back(unit->lastUse, unit->Weight());
    std::sort(byAge.begin(), byAge.end());
    // Ticks are unique, so everything older than cutoff is exactly what was counted. E.g. weight
    // 530000 against three quarters of 524288, 393216: the oldest, 100000 at tick 3, leaves
    // 430000; the next, 50000 at tick 7, leaves 380000, so cutoff is 8 and both go.
    std::size_t left = weight_;
    std::uint64_t cutoff = 0;
    for (const auto& [use, weight] : byAge) {
        if (left <= Budget - Budget / 4)
            break;
        left -= weight;
        cutoff = use + 1;
    }
    std::erase_if(units_, [&](const std::unique_ptr<LaidOutUnit>& unit) {
        if (unit.get() == keep || unit->lastUse >= cutoff)
            return false;
        weight_ -= unit->Weight();
        return true;
    });
}

const std::size_t* MemoLayout::Cache::FindCut(std::size_t edge, std::size_t limit,
                                              Qt::LayoutDirection direction) const
{
    const auto at = std::lower_bound(cuts_.begin(), cuts_.end(), edge,
                                     [](const KnownCut& known, std::size_t at) { return known.edge < at; });
    // One cut is kept per edge; one found for another limit or direction counts as absent. The
    // pointer leads into cuts_, so it holds only until the next KeepCut, TextChanged or Clear.
    if (at == cuts_.end() || at->edge != edge || at->limit != limit || at->direction != direction)
        return nullptr;
    return &at->cut;
}

void MemoLayout::Cache::KeepCut(const KnownCut& cut)
{
    // When full, all cuts go at once, not the oldest.
    if (cuts_.size() >= CutBudget)
        cuts_.clear();
    const auto at = std::lower_bound(cuts_.begin(), cuts_.end(), cut.edge,
                                     [](const KnownCut& known, std::size_t edge) { return known.edge < edge; });
    if (at != cuts_.end() && at->edge == cut.edge)
        *at = cut;
    else
        cuts_.insert(at, cut);
}

void MemoLayout::Cache::TextChanged(std::size_t offset, std::size_t removed, std::size_t inserted)
{
    // Both may describe bytes that just changed.
    lastUnit.reset();
    longDirection.reset();
    const std::size_t changedEnd = offset + removed;
    const std::ptrdiff_t delta = static_cast<std::ptrdiff_t>(inserted) - static_cast<std::ptrdiff_t>(removed);
    // A unit ending right where bytes went in grows by them, and one
    // starting there does too: both count as touched.
    std::erase_if(units_, [&](const std::unique_ptr<LaidOutUnit>& unit) {
        // Both bounds are inclusive: inserting 5 bytes at 10 drops [0, 10) and [10, 20), while [0,
        // 9) stays.
        if (unit->Start() > changedEnd || unit->End() < offset)
            return false;
        weight_ -= unit->Weight();
        return true;
    });
    // Every survivor starting at or before changedEnd ends before offset, so those past changedEnd
    // form one tail; shifting it by delta keeps the vector sorted.
    for (auto at = std::upper_bound(units_.begin(), units_.end(), changedEnd,
                                    [](std::size_t end, const auto& unit) { return end < unit->Start(); });
         at != units_.end(); ++at)
        (*at)->Shift(delta);
    // A cut reads CutBack bytes in front of its edge and up to CutAhead +
    // CutContext bytes after it.
    std::erase_if(cuts_, [&](const KnownCut& known) {
        // The cut's read window [edge - CutBack, edge + CutAhead + CutContext] overlaps [offset,
        // changedEnd].
        return known.edge <= changedEnd + CutBack && known.edge + CutAhead + CutContext >= offset;
    });
    for (KnownCut& known : cuts_) {
        // Edge, limit and cut shift together, so FindCut still matches the cut at its new place.
        if (known.edge > changedEnd) {
            known.edge += delta;
            known.limit += delta;
            known.cut += delta;
        }
    }
}

void MemoLayout::Cache::DropMoved(std::size_t from, std::size_t to,
                                  const std::function<bool(std::size_t, std::size_t)>& stillThere)
{
    const auto near = [&](std::size_t boundary) { return boundary >= from && boundary <= to; };
    std::erase_if(units_, [&](const std::unique_ptr<LaidOutUnit>& unit) {
        // Only a unit with a bound in [from, to], both ends included, whose exact bounds
        // stillThere no longer confirms, is dropped.
        if (!(near(unit->Start()) || near(unit->End())) || stillThere(unit->Start(), unit->End()))
            return false;
        weight_ -= unit->Weight();
        return true;
    });
}

void MemoLayout::Cache::DropAgainst(std::size_t from, std::size_t to, Qt::LayoutDirection direction)
{
    std::erase_if(units_, [&](const std::unique_ptr<LaidOutUnit>& unit) {
        if (unit->Start() < from || unit->Start() > to || unit->Direction() == direction)
            return false;
        weight_ -= unit->Weight();
        return true;
    });
}

void MemoLayout::Cache::Drop(const LaidOutUnit* unit)
{
    std::erase_if(units_, [&](const std::unique_ptr<LaidOutUnit>& kept) {
        if (kept.get() != unit)
            return false;
        weight_ -= kept->Weight();
        return true;
    });
}

void MemoLayout::Cache::Clear()
{
    lastUnit.reset();
    longDirection.reset();
    cuts_.clear();
    units_.clear();
    weight_ = 0;
}

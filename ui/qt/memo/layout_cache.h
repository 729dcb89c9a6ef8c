#pragma once
// MemoLayout's laid-out units and the look they were laid out with. Units
// are kept in order of their first byte, so a change of the text finds the
// ones it touched and moves the ones after it in one pass; past a budget in
// characters the least recently used ones go.

#include "ui/qt/memo/layout.h"
#include "ui/qt/memo/layout_unit.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

struct MemoLayout::Cache {
    // What every kept unit was laid out with.
    UnitLook look;
    // Units laid out since the start (tests count relayouts with it).
    std::size_t layoutsDone = 0;
    // The unit UnitAt() found last and the end of its paragraph, until the
    // text changes: finding a unit of a long paragraph scans its chunk for
    // line breaks, and painting asks for the same unit line after line.
    std::optional<Unit> lastUnit;
    std::size_t lastParagraphEnd = 0;
    // The start of the long paragraph whose direction was found last, and
    // that direction, until the text changes: each cut needs it.
    std::optional<std::pair<std::size_t, Qt::LayoutDirection>> longDirection;

    // A cut of a long paragraph found before (layout_cut.h), with
    // what it was found for: cutting needs a layout of its own.
    struct KnownCut {
        std::size_t edge = 0;
        std::size_t limit = 0;
        Qt::LayoutDirection direction = Qt::LeftToRight;
        std::size_t cut = 0;
    };
    // The cut kept for exactly this edge, limit and direction, or null.
    const std::size_t* FindCut(std::size_t edge, std::size_t limit, Qt::LayoutDirection direction) const;
    void KeepCut(const KnownCut& cut);

    // The kept unit covering exactly [start, end), or null. A kept unit with
    // that start and another end is out of date (the store moved a chunk
    // edge) and is dropped.
    LaidOutUnit* Find(std::size_t start, std::size_t end);
    // Keeps `unit` (the newest of all), dropping old ones past the budget.
    LaidOutUnit& Keep(std::unique_ptr<LaidOutUnit> unit);
    // At `offset`, `removed` bytes became `inserted`: drops the units that
    // held or touched them and the cuts that read them, and moves the ones
    // after them.
    void TextChanged(std::size_t offset, std::size_t removed, std::size_t inserted);
    // Drops the units starting or ending in [from, to] for which
    // `stillThere(start, end)` is false: the ones whose cuts moved.
    void DropMoved(std::size_t from, std::size_t to, const std::function<bool(std::size_t, std::size_t)>& stillThere);
    // Drops the units starting in [from, to] that run against `direction`.
    void DropAgainst(std::size_t from, std::size_t to, Qt::LayoutDirection direction);
    // Drops `unit`, one of the kept ones.
    void Drop(const LaidOutUnit* unit);
    void Clear();

private:
    // Drops least recently used units, never `keep`, until a quarter of
    // the budget is free, so that eviction runs seldom.
    void Trim(const LaidOutUnit* keep);
    std::vector<std::unique_ptr<LaidOutUnit>>::iterator LowerBound(std::size_t start);

    std::vector<std::unique_ptr<LaidOutUnit>> units_;
    // In order of their edges; a look change or too many of them clears them.
    std::vector<KnownCut> cuts_;
    std::size_t weight_ = 0;
    std::uint64_t clock_ = 0;
};

#pragma once
// Where a piece of a long paragraph ends. MemoLayout cuts a paragraph of more
// than UnitLimit bytes into pieces near the store's chunk edges and lays out
// each piece alone; this places each cut
// - on a grapheme boundary, never inside a cluster (a letter and its
//   combining marks, emoji joined by ZWJ, a Hangul syllable spelt in jamo, a
//   flag), so no visual line starts with half a character and no caret
//   stands inside one;
// - where wrapping the paragraph as one would likely start a visual line:
//   the paragraph is wrapped from a line-break opportunity about CutBack
//   bytes in front of the edge (from its start, when that is nearer), and
//   the first of these lines to start at or after the edge gives the cut.
//   Where this wrap has met the paragraph's own before the edge, the piece
//   in front of the cut ends with a full line, as the whole paragraph would
//   there. Greedy wraps from two places meet where a line of each ends at
//   the same word; in lines of a handful of words that happens within a few
//   KiB, in lines of twenty words or more often not (then the line in front
//   of the cut ends at a word, but may end early);
// - else (no wrapping, or no such line start close enough) at the first
//   line-break opportunity at or after the edge, else at the first grapheme
//   boundary, else (one cluster longer than the window) at the edge itself.
//
// A cut depends only on the look and on the paragraph's bytes
// [edge - CutBack, limit + CutContext): the same text gives the same cuts,
// and an edit further than CutReach bytes from a cut never moves it.

#include "ui/qt/memo/layout_unit.h"

#include <cstddef>

class TextStore;

struct CutPlace {
    std::size_t edge = 0;           // the chunk edge the cut is for
    std::size_t limit = 0;          // the cut goes in [edge, limit)
    std::size_t paragraphStart = 0; // the paragraph, for the window's ends
    std::size_t paragraphEnd = 0;
};

// How far in front of the edge the wrapped stretch starts. Wrapping it
// costs about 0.7 ms in text with spaces; each cut is found once and kept.
inline constexpr std::size_t CutBack = 4096;
// How far past its edge a cut may go.
inline constexpr std::size_t CutAhead = 2048;
// Bytes read past the limit, so that boundaries there see what follows.
inline constexpr std::size_t CutContext = 128;
// The farthest a byte that can move a cut is from it.
inline constexpr std::size_t CutReach = CutBack + CutAhead + CutContext;

// The cut for `place`, in [place.edge, place.limit); `direction` is the
// paragraph's.
std::size_t PieceCut(const TextStore& store, const CutPlace& place, const UnitLook& look,
                     Qt::LayoutDirection direction);

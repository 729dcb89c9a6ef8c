#pragma once
// MemoTextPositions: a MemoView's text counted as the accessibility
// interface counts it, in int UTF-16 positions of the text as shown: each
// character as its UTF-16 units, each CR LF as one '\n'.
//
// A text longer than INT_MAX units is clamped: positions past INT_MAX are
// out of reach (the text area takes far less, but the store does not care).
// Every call reads only the range it is asked about.

#include <QString>

#include <cstddef>

class MemoView;

// A range of UTF-16 positions: [start, end).
struct Utf16Range {
    int start = 0;
    int end = 0;
    bool operator==(const Utf16Range&) const = default;
};

class MemoTextPositions {
public:
    explicit MemoTextPositions(const MemoView& view) : view_(view) {}

    // The length of the text, at most INT_MAX.
    int Count() const;
    // The position of byte offset `offset`, at most INT_MAX.
    int PositionOf(std::size_t offset) const;
    // The byte offset of the character holding `position` (clamped into the
    // text; inside a surrogate pair the pair's start).
    std::size_t OffsetOf(int position) const;
    // The units [from, to), both clamped into the text and put in order;
    // a position inside a surrogate pair cuts the pair.
    QString Slice(int from, int to) const;
    QString Slice(Utf16Range range) const { return Slice(range.start, range.end); }

private:
    const MemoView& view_;
};

#pragma once
// TextWindow: a stretch of one paragraph decoded, with its map back to bytes
// and a QTextLayout that knows the stretch's characters (graphemes, white
// space, word separators) but holds no visual lines.
//
// A long paragraph is laid out in pieces. What must not see where a piece
// ends (where to cut the next piece, a word move, the word under a double
// click) reads a window like this around the place it asks about: a bounded
// stretch, never the whole paragraph. Answers near a window's ends lack the
// text beyond them; callers keep to the inside, or widen the window.

#include <QString>
#include <QTextLayout>

#include <cstddef>
#include <cstdint>
#include <vector>

class TextStore;

class TextWindow {
public:
    // The bytes [from, to) of `store`, both character starts inside one paragraph.
    TextWindow(const TextStore& store, std::size_t from, std::size_t to);

    std::size_t Start() const { return start_; }
    std::size_t End() const { return end_; }
    const QString& Text() const { return text_; }
    int Length() const { return static_cast<int>(text_.size()); }
    // For nextCursorPosition(), previousCursorPosition() and WordAround().
    const QTextLayout& Layout() const { return layout_; }
    // The UTF-16 position of byte `offset` (a character's start, clamped).
    int PositionOf(std::size_t offset) const;
    // The byte offset of UTF-16 `position` (clamped).
    std::size_t OffsetOf(int position) const;

private:
    std::size_t start_;
    std::size_t end_;
    QString text_;
    QTextLayout layout_;
    std::vector<std::uint32_t> offsets_;
};

#pragma once
// MemoLayout: the text of a TextStore as visual lines, laid out only where
// they are asked for. Nothing here ever walks the whole text.
//
// A layout unit is a whole paragraph of up to UnitLimit bytes, laid out by
// one QTextLayout, so its wrapping is exactly that of the paragraph laid out
// whole. A longer paragraph is cut near the store's chunk edges into units
// of a few KiB (short end pieces joined to their neighbour), each laid out
// alone. Each cut is found from a bounded window around its edge
// (layout_cut.h) and falls on a grapheme boundary, so no visual line
// starts inside a cluster; in text with spaces it falls on a line-break
// opportunity, and wrapped, where the paragraph laid out whole most likely
// starts a visual line. Where that guess is right, as it mostly is in lines
// of a handful of words, the lines come out as the paragraph's own; where
// it is not (lines of twenty words or more, text without spaces, no
// wrapping) the visual line in front of a cut may still end early, at a
// word where there are words.
//
// Caret positions, character steps, word moves and the word under a double
// click are the whole paragraph's, whatever the cuts: a word move or a word
// that reaches a cut is looked for again in a window of the paragraph that
// the cut does not end, of up to WordReach bytes either side.
//
// Laid-out units are kept in a cache bounded in characters, least recently
// used first out; a change of the text drops the units it touched and, in
// a long paragraph, those on either side of a cut it moved; a change of
// font, width, alignment or tabs drops them all (the next paint lays out
// only the visible ones again).
//
// An input method's composition is laid out inside the unit that holds
// the caret (SetPreedit), as the stock field lays it out: that unit alone
// is laid out again when the composition starts, changes or ends, so no
// kept layout shows a composition that has gone.
//
// x and y are in text coordinates: x = 0 is the left edge of the text area
// inside the margins, y = 0 the top of a unit's first visual line; lines are
// placed at a fixed pitch, LineHeight(), whatever fallback fonts they use.

#include "engine/text_store.h"

#include <QFont>
#include <QTextLayout>

#include <cstddef>
#include <memory>
#include <optional>

class LaidOutUnit;
struct UnitPreedit;

// One visual line: the `line`-th line of the unit starting at `unitStart`.
struct VisualLine {
    std::size_t unitStart = 0;
    int line = 0;
    bool operator==(const VisualLine&) const = default;
};

class MemoLayout {
public:
    // Paragraphs up to this many bytes are one unit.
    static constexpr std::size_t UnitLimit = 64 * 1024;
    // How far either side of its offset a word move or a double click looks
    // in a long paragraph: a word longer than this is taken up to here.
    static constexpr std::size_t WordReach = 256 * 1024;

    explicit MemoLayout(const TextStore& store);
    ~MemoLayout();

    // ---- settings; each drops every laid-out unit when it changes ----
    void SetFont(const QFont& font);
    // The width the text wraps at (the field's width less its margins).
    void SetWidth(qreal width);
    void SetAlignment(Qt::Alignment alignment);
    void SetWrap(bool wrap);
    void SetTabStopDistance(qreal distance);
    qreal Width() const;

    // The fixed distance from one visual line's top to the next.
    int LineHeight() const;

    // ---- keeping up with the text ----
    // At `offset`, `removed` bytes were replaced by `inserted`: the units
    // that held them are laid out again when next asked for.
    void TextChanged(std::size_t offset, std::size_t removed, std::size_t inserted);
    // The whole text was replaced.
    void TextReplaced();

    // ---- an input method's composition (the preedit) ----
    // Shows `text` inside the line at `offset`, as part of the unit there:
    // the text behind it moves aside, and it wraps and is aligned with its
    // line. It is no text: positions keep counting the store's bytes, and
    // every position inside it is `offset`. `formats` start from its start.
    void SetPreedit(std::size_t offset, const QString& text, const QList<QTextLayout::FormatRange>& formats);
    void ClearPreedit();
    // The visual line and the x of the composition's own caret `cursor`
    // units into it; nothing without a composition.
    std::optional<std::pair<VisualLine, qreal>> PreeditCaret(int cursor);
    // Where in the composition x on `line` falls (0 to its length, both
    // ends included, as the stock field counts a click on it); nothing
    // when it falls outside.
    std::optional<int> PreeditHit(VisualLine line, qreal x);

    // ---- units and visual lines ----
    struct Unit {
        std::size_t start = 0; // first byte
        std::size_t end = 0;   // one past the last byte (the CR of CR LF, or a cut)
        bool operator==(const Unit&) const = default;
    };
    // The unit holding `offset`. An offset at a paragraph's end belongs to the
    // paragraph's last unit; one at a cut inside a paragraph to the unit after it.
    Unit UnitAt(std::size_t offset) const;
    // Number of visual lines of the unit starting at `unitStart` (at least 1).
    int LineCount(std::size_t unitStart);
    // The visual line holding caret position `offset`; at a wrap point that is
    // the line the wrap starts.
    VisualLine LineAt(std::size_t offset);
    // The line `count` lines after (negative: before) `from`, stopping at the
    // first or last line of the text; `moved` gets how far it went.
    VisualLine Move(VisualLine from, long long count, long long* moved = nullptr);
    bool IsFirst(VisualLine line) const;
    bool IsLast(VisualLine line);
    // The byte range of a visual line: [LineStart, LineEnd), LineEnd being the
    // next line's start or the unit's end.
    std::size_t LineStart(VisualLine line);
    std::size_t LineEnd(VisualLine line);

    // ---- positions and x ----
    // The caret's x at `offset` on its visual line, alignment applied.
    qreal CursorX(std::size_t offset);
    // The caret position on `line` nearest to x.
    std::size_t OffsetAtX(VisualLine line, qreal x);
    // Next and previous caret position by character (grapheme) or by word,
    // crossing paragraph breaks (a CR LF is one step); Size() and 0 stay. A
    // word move goes at most WordReach bytes, to a grapheme boundary.
    std::size_t NextCursorPosition(std::size_t offset, QTextLayout::CursorMode mode);
    std::size_t PreviousCursorPosition(std::size_t offset, QTextLayout::CursorMode mode);
    // The word around `offset` (for a double click): [start, end).
    std::pair<std::size_t, std::size_t> WordAt(std::size_t offset);
    // The direction Left and Right, by character and by word, take the
    // paragraph holding `offset` to run (see KeyDirection).
    Qt::LayoutDirection DirectionAt(std::size_t offset);

    // ---- drawing ----
    // Draws `line` with its top left at `topLeft` (text coordinates shifted
    // into the painter's). [selectionStart, selectionEnd) is drawn in the
    // selection colours given; nothing outside `clip` is drawn.
    void DrawLine(QPainter& painter, VisualLine line, QPointF topLeft, std::size_t selectionStart,
                  std::size_t selectionEnd, const QBrush& selectionBackground,
                  const QBrush& selectionForeground, const QRectF& clip);

    // ---- decoding ----
    // [from, to) decoded for showing, each CR LF as one '\n' (a U+2028 or
    // U+2029 the bytes hold stays itself: it is no line break).
    QString Decoded(std::size_t from, std::size_t to) const;

    // Number of units laid out so far: tests see with it what a change made
    // lay out again.
    std::size_t LayoutsDone() const;

private:
    struct Cache;
    // The laid-out `unit`, from the cache or laid out now.
    LaidOutUnit& Laid(Unit unit);
    // The unit holding `offset` in the long paragraph [p0, p1).
    Unit CutUnitAt(std::size_t offset, std::size_t p0, std::size_t p1) const;
    // Where the long paragraph [p0, p1) is cut for chunk edge `edge`.
    std::size_t CutAt(std::size_t edge, std::size_t p0, std::size_t p1) const;
    // True when `end`, the end of a unit, is the end of its paragraph.
    bool EndsParagraph(std::size_t end) const;
    // True when `start`, the start of a unit, is the start of its paragraph.
    bool StartsParagraph(std::size_t start) const;
    // A word move from `offset` in a long paragraph, ignoring cuts.
    std::size_t WordStepAcross(std::size_t offset, bool forward) const;
    // The word around `offset` in a long paragraph, ignoring cuts.
    std::pair<std::size_t, std::size_t> WordAcross(std::size_t offset) const;
    // The unit after `unit` (past its CR LF if it ends a paragraph), if any.
    std::optional<Unit> NextUnit(Unit unit) const;
    // The unit before `unit`, if any.
    std::optional<Unit> PreviousUnit(Unit unit) const;
    // The direction of the paragraph `unit` belongs to; `text` is the unit's
    // and `preedit` the composition laid out in it, if any.
    Qt::LayoutDirection DirectionOf(Unit unit, const QString& text, const UnitPreedit* preedit) const;
    // The direction of the paragraph starting at `start`.
    Qt::LayoutDirection DirectionOfParagraph(std::size_t start) const;
    // The direction its first strong letter gives [from, to) with the
    // composition in it, if it stands there.
    Qt::LayoutDirection DirectionOfText(std::size_t from, std::size_t to) const;

    // Drops the laid-out unit that shows or would show a composition at `offset`.
    void DropPreeditUnit(std::size_t offset);

    const TextStore& store_;
    std::unique_ptr<Cache> cache_;
    struct Preedit {
        std::size_t offset = 0;
        QString text;
        QList<QTextLayout::FormatRange> formats;
    };
    std::optional<Preedit> preedit_;
};

// MemoLayout: units cut from the store's paragraphs, laid out on demand and
// kept in MemoLayout::Cache (layout_cache.cpp); one unit's layout and
// byte map live in LaidOutUnit (layout_unit.cpp).

#include "ui/qt/memo/layout.h"

#include "ui/qt/memo/layout_cache.h"
#include "ui/qt/memo/layout_cut.h"
#include "ui/qt/memo/layout_unit.h"

#include <QPainter>
#include <QtMath>

#include <algorithm>

namespace {

// A long paragraph is cut at chunk edges, but not within this many bytes
// of its start or end: a sliver of a unit there would show as a visual line
// of a few characters.
constexpr std::size_t MinPiece = 2 * 1024;

// The pitch the stock field gives the font's lines: a QTextLine's height,
// which rounds the font's line spacing up to whole pixels.
int LinePitch(const QFont& font)
{
    QTextLayout probe(QString(), font);
    probe.beginLayout();
    QTextLine line = probe.createLine();
    line.setLeadingIncluded(true);
    probe.endLayout();
    return std::max(1, qCeil(line.isValid() ? line.height() : QFontMetricsF(font).lineSpacing()));
}

} // namespace

MemoLayout::MemoLayout(const TextStore& store) : store_(store), cache_(std::make_unique<Cache>())
{
    cache_->look.lineHeight = LinePitch(cache_->look.font);
}

MemoLayout::~MemoLayout() = default;

// ---------------------------------------------------------------------------
// Settings
// ---------------------------------------------------------------------------

void MemoLayout::SetFont(const QFont& font)
{
    if (font == cache_->look.font)
        return;
    cache_->look.font = font;
    cache_->look.lineHeight = LinePitch(font);
    cache_->Clear();
}

void MemoLayout::SetWidth(qreal width)
{
    if (width == cache_->look.width)
        return;
    cache_->look.width = width;
    cache_->Clear();
}

void MemoLayout::SetAlignment(Qt::Alignment alignment)
{
    if (alignment == cache_->look.alignment)
        return;
    cache_->look.alignment = alignment;
    cache_->Clear();
}

void MemoLayout::SetWrap(bool wrap)
{
    if (wrap == cache_->look.wrap)
        return;
    cache_->look.wrap = wrap;
    cache_->Clear();
}

void MemoLayout::SetTabStopDistance(qreal distance)
{
    if (distance == cache_->look.tabStopDistance)
        return;
    cache_->look.tabStopDistance = distance;
    cache_->Clear();
}

qreal MemoLayout::Width() const { return cache_->look.width; }

int MemoLayout::LineHeight() const { return cache_->look.lineHeight; }

// ---------------------------------------------------------------------------
// Keeping up with the text
// ---------------------------------------------------------------------------

void MemoLayout::TextChanged(std::size_t offset, std::size_t removed, std::size_t inserted)
{
    const std::size_t first = store_.ParagraphStart(offset);
    const std::size_t last = store_.ParagraphStart(offset + inserted);
    cache_->TextChanged(offset, removed, inserted);
    // A composition stays with the text around it (the view takes it away
    // before the text changes under it; this keeps the layout sound if not).
    if (preedit_ && preedit_->offset >= offset + removed)
        preedit_->offset = preedit_->offset - removed + inserted;
    else if (preedit_ && preedit_->offset > offset)
        preedit_->offset = offset;
    // In a long paragraph a change may move a cut some KiB away, and with it
    // the ends of the units on either side. A cut is made in the CutAhead
    // bytes after a chunk edge, from the bytes CutBack in front of the edge
    // up to CutContext past its limit, so the cuts the change may have moved
    // lie in [near, far]; the units there are kept only where their cuts
    // stayed. (Where the store moves a chunk edge of its own accord further
    // away, the units on either side no longer match what is asked for, and
    // Find() drops them.)
    if (store_.ParagraphEnd(first) - first > UnitLimit || store_.ParagraphEnd(last) - last > UnitLimit) {
        const std::size_t near = offset - std::min(offset, CutAhead + CutContext);
        const std::size_t far = offset + inserted + CutBack + CutAhead;
        cache_->DropMoved(near, far, [&](std::size_t start, std::size_t end) {
            const Unit unit = UnitAt(start);
            return unit.start == start && unit.end == end;
        });
    }
    // Every unit of a long paragraph runs the way its start says: a change
    // there, or a paragraph split or joined, may turn units round that the
    // change did not touch.
    for (const std::size_t start : {first, last}) {
        const std::size_t end = store_.ParagraphEnd(start);
        if (end - start > UnitLimit)
            cache_->DropAgainst(start, end, DirectionOfParagraph(start));
        if (last == first)
            break;
    }
}

void MemoLayout::TextReplaced()
{
    preedit_.reset();
    cache_->Clear();
}

// ---------------------------------------------------------------------------
// The composition
// ---------------------------------------------------------------------------

void MemoLayout::SetPreedit(std::size_t offset, const QString& text, const QList<QTextLayout::FormatRange>& formats)
{
    ClearPreedit();
    if (text.isEmpty())
        return;
    preedit_ = Preedit{std::min(offset, store_.Size()), text, formats};
    DropPreeditUnit(preedit_->offset);
}

void MemoLayout::ClearPreedit()
{
    if (!preedit_)
        return;
    const std::size_t offset = preedit_->offset;
    preedit_.reset();
    DropPreeditUnit(offset);
}

void MemoLayout::DropPreeditUnit(std::size_t offset)
{
    const Unit unit = UnitAt(offset);
    if (LaidOutUnit* kept = cache_->Find(unit.start, unit.end))
        cache_->Drop(kept);
    // The composition may turn its paragraph round, and with it the units
    // of a long paragraph that do not hold it.
    const std::size_t start = store_.ParagraphStart(offset);
    const std::size_t end = store_.ParagraphEnd(start);
    if (end - start > UnitLimit) {
        cache_->longDirection.reset();
        cache_->DropAgainst(start, end, DirectionOfParagraph(start));
    }
}

std::optional<std::pair<VisualLine, qreal>> MemoLayout::PreeditCaret(int cursor)
{
    if (!preedit_)
        return std::nullopt;
    const Unit unit = UnitAt(preedit_->offset);
    const LaidOutUnit& laid = Laid(unit);
    const int position = laid.PreeditPosition(cursor);
    if (position < 0)
        return std::nullopt;
    const int line = laid.LineOf(position);
    return std::pair(VisualLine{unit.start, line}, laid.Layout().lineAt(line).cursorToX(position) - LineIndent);
}

std::size_t MemoLayout::LayoutsDone() const { return cache_->layoutsDone; }

std::optional<int> MemoLayout::PreeditHit(VisualLine line, qreal x)
{
    if (!preedit_)
        return std::nullopt;
    const Unit unit = UnitAt(preedit_->offset);
    if (line.unitStart != unit.start)
        return std::nullopt;
    const LaidOutUnit& laid = Laid(unit);
    const int index = std::clamp(line.line, 0, laid.LineCount() - 1);
    const int position = laid.Layout().lineAt(index).xToCursor(x + LineIndent, QTextLine::CursorBetweenCharacters);
    const int within = position - laid.PreeditPosition(0);
    if (within < 0 || within > preedit_->text.size())
        return std::nullopt;
    return within;
}

// ---------------------------------------------------------------------------
// Units
// ---------------------------------------------------------------------------

MemoLayout::Unit MemoLayout::UnitAt(std::size_t offset) const
{
    offset = std::min(offset, store_.Size());
    const std::optional<Unit>& last = cache_->lastUnit;
    if (last && last->start <= offset &&
        (offset < last->end || (offset == last->end && last->end == cache_->lastParagraphEnd)))
        return *last;
    const std::size_t p0 = store_.ParagraphStart(offset);
    const std::size_t p1 = store_.ParagraphEnd(offset);
    cache_->lastParagraphEnd = p1;
    return *(cache_->lastUnit = p1 - p0 <= UnitLimit ? Unit{p0, p1} : CutUnitAt(offset, p0, p1));
}

// A long paragraph [p0, p1) is cut near each chunk edge at least MinPiece
// from both its ends, inside the chunk behind that edge, so the cuts keep
// the edges' order: the cut of the edge at or before an offset, or failing
// that the one before it, starts the offset's unit. Finding a unit costs a
// few store queries and at most three cuts, and cuts are kept.
MemoLayout::Unit MemoLayout::CutUnitAt(std::size_t offset, std::size_t p0, std::size_t p1) const
{
    const auto isCandidate = [&](std::size_t edge) { return edge >= p0 + MinPiece && edge + MinPiece <= p1; };
    Unit unit{p0, p1};
    bool endFound = false;
    for (std::size_t edge = store_.ChunkEdgeAtOrBefore(offset);; edge = store_.ChunkEdgeAtOrBefore(edge - 1)) {
        if (isCandidate(edge)) {
            const std::size_t cut = CutAt(edge, p0, p1);
            if (cut <= offset) {
                unit.start = cut;
                break;
            }
            // Going back, the cuts only get smaller: the last one past the
            // offset ends its unit.
            unit.end = cut;
            endFound = true;
        }
        if (edge <= p0 + MinPiece)
            break;
    }
    if (endFound)
        return unit;
    std::size_t edge = store_.ChunkEdgeAfter(offset);
    while (!isCandidate(edge) && edge + MinPiece <= p1)
        edge = store_.ChunkEdgeAfter(edge);
    if (isCandidate(edge))
        unit.end = CutAt(edge, p0, p1);
    return unit;
}

std::size_t MemoLayout::CutAt(std::size_t edge, std::size_t p0, std::size_t p1) const
{
    // Within the chunk behind the edge, and never leaving a sliver at the end.
    const std::size_t limit = std::min({edge + CutAhead, store_.ChunkEdgeAfter(edge), p1 - MinPiece / 2});
    const Qt::LayoutDirection direction = DirectionOfParagraph(p0);
    if (const std::size_t* known = cache_->FindCut(edge, limit, direction))
        return *known;
    const std::size_t cut = PieceCut(store_, {edge, limit, p0, p1}, cache_->look, direction);
    cache_->KeepCut({edge, limit, direction, cut});
    return cut;
}

bool MemoLayout::EndsParagraph(std::size_t end) const { return end == store_.Size() || store_.At(end) == '\r'; }

std::optional<MemoLayout::Unit> MemoLayout::NextUnit(Unit unit) const
{
    if (unit.end == store_.Size())
        return std::nullopt;
    return UnitAt(EndsParagraph(unit.end) ? unit.end + 2 : unit.end);
}

std::optional<MemoLayout::Unit> MemoLayout::PreviousUnit(Unit unit) const
{
    if (unit.start == 0)
        return std::nullopt;
    // In front of a paragraph's first unit is the CR LF of the one before.
    const bool paragraphStart = store_.At(unit.start - 1) == '\n';
    return UnitAt(unit.start - (paragraphStart ? 2 : 1));
}

Qt::LayoutDirection MemoLayout::DirectionOf(Unit unit, const QString& text, const UnitPreedit* preedit) const
{
    const std::size_t paragraphStart = store_.ParagraphStart(unit.start);
    const bool whole = paragraphStart == unit.start && EndsParagraph(unit.end);
    if (!whole)
        return DirectionOfParagraph(paragraphStart);
    return ParagraphDirection(preedit ? QString(text).insert(preedit->position, preedit->text) : text);
}

// A long paragraph without a strong letter up to its first chunk edge that
// may be cut at is taken as left to right: looking further would walk the
// paragraph, and its cuts, which need its direction, are not known yet.
Qt::LayoutDirection MemoLayout::DirectionOfParagraph(std::size_t start) const
{
    const std::size_t end = store_.ParagraphEnd(start);
    if (end - start <= UnitLimit)
        return DirectionOfText(start, end);
    if (cache_->longDirection && cache_->longDirection->first == start)
        return cache_->longDirection->second;
    const std::size_t earliest = start + MinPiece;
    const std::size_t edge = store_.ChunkEdgeAtOrBefore(earliest);
    const std::size_t to = std::min(end, edge == earliest ? edge : store_.ChunkEdgeAfter(earliest));
    const Qt::LayoutDirection direction = DirectionOfText(start, to);
    cache_->longDirection = std::pair(start, direction);
    return direction;
}

// The composition counts where it stands, as the stock field counts it: a
// Latin word composed at the start of a Hebrew paragraph turns the
// paragraph round while it is composed, as its commit will.
Qt::LayoutDirection MemoLayout::DirectionOfText(std::size_t from, std::size_t to) const
{
    const std::string bytes = store_.Read(from, to - from);
    QString text = DecodeUnit(bytes, store_.Code());
    if (preedit_ && preedit_->offset >= from && preedit_->offset <= to) {
        const std::string_view before = std::string_view(bytes).substr(0, preedit_->offset - from);
        text.insert(DecodeUnit(before, store_.Code()).size(), preedit_->text);
    }
    return ParagraphDirection(text);
}

LaidOutUnit& MemoLayout::Laid(Unit unit)
{
    if (LaidOutUnit* kept = cache_->Find(unit.start, unit.end))
        return *kept;
    const std::string bytes = store_.Read(unit.start, unit.end - unit.start);
    const QString text = DecodeUnit(bytes, store_.Code());
    std::optional<UnitPreedit> preedit;
    if (preedit_ && preedit_->offset >= unit.start && preedit_->offset <= unit.end && UnitAt(preedit_->offset) == unit) {
        const std::size_t within = preedit_->offset - unit.start;
        const int position = static_cast<int>(DecodeUnit(std::string_view(bytes).substr(0, within), store_.Code()).size());
        preedit = UnitPreedit{position, preedit_->text, preedit_->formats};
    }
    const UnitPreedit* shown = preedit ? &*preedit : nullptr;
    return cache_->Keep(
        std::make_unique<LaidOutUnit>(unit.start, bytes, text, cache_->look, DirectionOf(unit, text, shown), shown));
}

// ---------------------------------------------------------------------------
// Visual lines
// ---------------------------------------------------------------------------

int MemoLayout::LineCount(std::size_t unitStart) { return Laid(UnitAt(unitStart)).LineCount(); }

VisualLine MemoLayout::LineAt(std::size_t offset)
{
    const Unit unit = UnitAt(offset);
    const LaidOutUnit& laid = Laid(unit);
    return {unit.start, laid.LineOf(laid.PositionOf(offset))};
}

VisualLine MemoLayout::Move(VisualLine from, long long count, long long* moved)
{
    Unit unit = UnitAt(from.unitStart);
    VisualLine line{unit.start, std::clamp(from.line, 0, Laid(unit).LineCount() - 1)};
    long long done = 0;
    while (count > done) {
        const int last = Laid(unit).LineCount() - 1;
        if (count - done <= last - line.line) {
            line.line += static_cast<int>(count - done);
            done = count;
        } else if (const std::optional<Unit> next = NextUnit(unit)) {
            done += last - line.line + 1;
            unit = *next;
            line = {unit.start, 0};
        } else {
            done += last - line.line;
            line.line = last;
            break;
        }
    }
    while (count < done) {
        if (done - count <= line.line) {
            line.line -= static_cast<int>(done - count);
            done = count;
        } else if (const std::optional<Unit> previous = PreviousUnit(unit)) {
            done -= line.line + 1;
            unit = *previous;
            line = {unit.start, Laid(unit).LineCount() - 1};
        } else {
            done -= line.line;
            line.line = 0;
            break;
        }
    }
    if (moved != nullptr)
        *moved = done;
    return line;
}

bool MemoLayout::IsFirst(VisualLine line) const { return line.unitStart == 0 && line.line == 0; }

bool MemoLayout::IsLast(VisualLine line)
{
    const Unit unit = UnitAt(line.unitStart);
    return unit.end == store_.Size() && line.line >= Laid(unit).LineCount() - 1;
}

std::size_t MemoLayout::LineStart(VisualLine line)
{
    const LaidOutUnit& laid = Laid(UnitAt(line.unitStart));
    const int index = std::clamp(line.line, 0, laid.LineCount() - 1);
    return laid.OffsetOf(laid.Layout().lineAt(index).textStart());
}

std::size_t MemoLayout::LineEnd(VisualLine line)
{
    const LaidOutUnit& laid = Laid(UnitAt(line.unitStart));
    const int next = std::max(line.line, 0) + 1;
    return next < laid.LineCount() ? laid.OffsetOf(laid.Layout().lineAt(next).textStart()) : laid.End();
}

// ---------------------------------------------------------------------------
// Positions and x
// ---------------------------------------------------------------------------

qreal MemoLayout::CursorX(std::size_t offset)
{
    const LaidOutUnit& laid = Laid(UnitAt(offset));
    const int position = laid.PositionOf(offset);
    return laid.Layout().lineAt(laid.LineOf(position)).cursorToX(position) - LineIndent;
}

std::size_t MemoLayout::OffsetAtX(VisualLine line, qreal x)
{
    const LaidOutUnit& laid = Laid(UnitAt(line.unitStart));
    const int index = std::clamp(line.line, 0, laid.LineCount() - 1);
    return laid.OffsetOf(laid.Layout().lineAt(index).xToCursor(x + LineIndent, QTextLine::CursorBetweenCharacters));
}

// As DirectionOfParagraph, only the first unit of a long paragraph is read.
Qt::LayoutDirection MemoLayout::DirectionAt(std::size_t offset)
{
    const Unit unit = UnitAt(offset);
    const std::size_t start = store_.ParagraphStart(unit.start);
    if (start == unit.start)
        return KeyDirection(Laid(unit).Layout().text());
    const Unit first = UnitAt(start);
    return KeyDirection(DecodeUnit(store_.Read(first.start, first.end - first.start), store_.Code()));
}

// ---------------------------------------------------------------------------
// Drawing and decoding
// ---------------------------------------------------------------------------

void MemoLayout::DrawLine(QPainter& painter, VisualLine line, QPointF topLeft, std::size_t selectionStart,
                          std::size_t selectionEnd, const QBrush& selectionBackground,
                          const QBrush& selectionForeground, const QRectF& clip)
{
    const Unit unit = UnitAt(line.unitStart);
    const LaidOutUnit& laid = Laid(unit);
    const int pitch = cache_->look.lineHeight;
    const QRectF band = QRectF(clip.left(), topLeft.y(), clip.width(), pitch).intersected(clip);
    if (line.line < 0 || line.line >= laid.LineCount() || band.isEmpty())
        return;
    QList<QTextLayout::FormatRange> selections;
    QRectF area = band;
    if (selectionStart < selectionEnd && selectionStart <= unit.end && selectionEnd > unit.start) {
        // A selection from an earlier unit starts before this one, as the
        // stock field gives it: the layout then fills each whole line it
        // covers, the space at a wrap included, instead of the glyphs only
        // (the two differ on right-to-left lines).
        const int from = selectionStart < unit.start ? -1 : laid.PositionOf(selectionStart);
        int to = laid.PositionOf(std::min(selectionEnd, unit.end));
        if (selectionEnd > unit.end && unit.end < store_.Size() && EndsParagraph(unit.end))
            ++to;
        // What the layout selects past a line's end (a selected paragraph
        // break as a bar a space wide, the space a line wraps at) the stock
        // field stops two pixels past the right edge of its text area: on a
        // right-aligned or right-to-left line that is where the line ends.
        if (cache_->look.wrap)
            area.setRight(std::min(area.right(), topLeft.x() + cache_->look.width + 2));
        QTextLayout::FormatRange range;
        range.start = from;
        range.length = to - from;
        range.format.setBackground(selectionBackground);
        range.format.setForeground(selectionForeground);
        selections.append(range);
    }
    painter.save();
    painter.setClipRect(area, Qt::IntersectClip);
    // QTextLayout::draw skips the lines outside its clip; the painter's clip
    // keeps glyphs that reach into the neighbouring lines out.
    laid.Layout().draw(&painter, topLeft - QPointF(LineIndent, qreal(line.line) * pitch), selections,
                       band.adjusted(0, 0.25, 0, -0.25));
    painter.restore();
}

QString MemoLayout::Decoded(std::size_t from, std::size_t to) const
{
    to = std::min(to, store_.Size());
    if (from >= to)
        return {};
    return DecodeUnit(store_.Read(from, to - from), store_.Code());
}

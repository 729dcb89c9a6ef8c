// MemoView's mouse: clicks place the caret, drags select (by words after a
// double click, by paragraphs after a triple click), the wheel scrolls by
// lines, a selection can be dragged away and text dropped in.

#include "ui/qt/memo/layout.h"
#include "ui/qt/memo/view.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QInputMethod>
#include <QMimeData>
#include <QMouseEvent>
#include <QTextCursor>
#include <QTextDocument>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

constexpr std::size_t NoOffset = static_cast<std::size_t>(-1);
// How often a drag beyond the top or bottom edge scrolls a line.
constexpr int AutoScrollInterval = 50;

QPoint PointOf(const QMouseEvent& event)
{
    return event.position().toPoint();
}

// How far either side of the mouse a word is looked for in a long paragraph.
constexpr std::size_t WordWindow = 1024;

// The word a drag or Shift+click after a double click reaches from `offset`,
// with the text cursor's own idea of a word (not the double click's): the
// start of the word `offset` is in and that word's end; nothing when there
// is no such word, as at a word's start or the start of a paragraph.
std::optional<std::pair<std::size_t, std::size_t>> WordEdgesFrom(const MemoView& view, std::size_t offset)
{
    const TextStore& store = view.Store();
    const std::size_t paragraphStart = store.ParagraphStart(offset);
    const std::size_t paragraphEnd = store.ParagraphEnd(offset);
    const std::size_t from =
        offset - paragraphStart <= WordWindow ? paragraphStart : store.CharacterStart(offset - WordWindow);
    const std::size_t to = paragraphEnd - offset <= WordWindow ? paragraphEnd : store.CharacterStart(offset + WordWindow);
    const QString text = view.Decoded(from, to);
    QTextDocument document;
    document.setPlainText(text);
    QTextCursor cursor(&document);
    cursor.setPosition(static_cast<int>(view.Decoded(from, offset).size()));
    if (!cursor.movePosition(QTextCursor::StartOfWord))
        return std::nullopt;
    const int start = cursor.position();
    if (!cursor.movePosition(QTextCursor::EndOfWord) || cursor.position() == start)
        return std::nullopt;
    const int end = cursor.position();
    // Back to bytes: the units in front of each edge encoded again.
    const auto offsetOf = [&](int position) {
        const std::u16string_view units(reinterpret_cast<const char16_t*>(text.constData()),
                                        static_cast<std::size_t>(position));
        return from + store.Code().EncodedLength(units, LineBreaks::Keep);
    };
    return std::make_pair(offsetOf(start), offsetOf(end));
}

} // namespace

// ---- clicks ----

void MemoView::mousePressEvent(QMouseEvent* event)
{
    const QPoint point = PointOf(*event);
    lastMousePoint_ = point;
    // A press on the composition is the input method's (it hears of it on
    // release); anywhere else the left or middle button first commits the
    // composition where it was typed, as in the stock field.
    if (PreeditPositionAt(point)) {
        event->accept();
        return;
    }
    if (event->button() == Qt::LeftButton || event->button() == Qt::MiddleButton)
        CommitPreedit();
    if (event->button() == Qt::MiddleButton) {
        // The X11 way of pasting: the primary selection at the clicked point.
        if (QGuiApplication::clipboard()->supportsSelection()) {
            MoveCaret(OffsetAt(point), false);
            Paste(QClipboard::Selection);
        }
        return;
    }
    if (event->button() == Qt::LeftButton)
        PressAt(point, (event->modifiers() & Qt::ShiftModifier) != 0);
}

void MemoView::PressAt(QPoint point, bool shift)
{
    // A third click soon after a double click, at the same place.
    const bool tripleClick = doubleClickTime_.isValid() &&
                             doubleClickTime_.elapsed() < QApplication::doubleClickInterval() &&
                             (point - doubleClickPoint_).manhattanLength() < QApplication::startDragDistance();
    doubleClickTime_.invalidate();
    if (tripleClick) {
        SelectUnitAt(point, true);
        return;
    }
    const std::size_t offset = OffsetAt(point);
    if (HasSelection() && !shift && offset >= SelectionStart() && offset <= SelectionEnd()) {
        // Maybe the start of dragging the selection away; a plain click
        // places the caret on release. As in the stock field, a press on
        // the selection or at its edges is one, and it keeps the word or
        // paragraph of a double or triple click for a Shift+click after it.
        mayStartDrag_ = true;
        pressPoint_ = point;
        return;
    }
    if (!shift) {
        selectingWords_ = false;
        selectingParagraphs_ = false;
    }
    selectingByMouse_ = true;
    // After a double or triple click Shift+click extends by whole words or
    // paragraphs from that word or paragraph (it followed the edits since),
    // as a drag would.
    if (shift && (selectingWords_ || selectingParagraphs_))
        DragTo(point);
    else
        MoveCaret(offset, shift);
}

void MemoView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || PreeditPositionAt(PointOf(*event)))
        return;
    CommitPreedit();
    const QPoint point = PointOf(*event);
    mayStartDrag_ = false;
    SelectUnitAt(point, false);
    doubleClickTime_.start();
    doubleClickPoint_ = point;
}

void MemoView::SelectUnitAt(QPoint point, bool paragraph)
{
    const std::size_t offset = OffsetAt(point);
    std::pair<std::size_t, std::size_t> unit;
    if (paragraph) {
        // The paragraph with its line break.
        const std::size_t end = store_.ParagraphEnd(offset);
        unit = {store_.ParagraphStart(offset), end == store_.Size() ? end : end + 2};
    } else {
        unit = layout_->WordAt(offset);
    }
    wordAnchorStart_ = unit.first;
    wordAnchorEnd_ = unit.second;
    // An empty unit (a double click behind the last word of a paragraph)
    // leaves Shift+click and dragging by character.
    selectingWords_ = !paragraph && unit.first != unit.second;
    selectingParagraphs_ = paragraph && unit.first != unit.second;
    selectingByMouse_ = true;
    MoveSelection({unit.first, unit.second});
}

void MemoView::mouseReleaseEvent(QMouseEvent* event)
{
    if (const std::optional<int> within = PreeditPositionAt(PointOf(*event))) {
        QGuiApplication::inputMethod()->invokeAction(QInputMethod::Click, *within);
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    if (mayStartDrag_)
        MoveCaret(OffsetAt(PointOf(*event)), false);
    mayStartDrag_ = false;
    selectingByMouse_ = false;
    autoScrollTimer_.stop();
    UpdatePrimarySelection();
}

// ---- dragging to select ----

void MemoView::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint point = PointOf(*event);
    lastMousePoint_ = point;
    if (!(event->buttons() & Qt::LeftButton))
        return;
    if (mayStartDrag_) {
        if ((point - pressPoint_).manhattanLength() >= QApplication::startDragDistance()) {
            mayStartDrag_ = false;
            StartDrag();
        }
        return;
    }
    if (!selectingByMouse_)
        return;
    const bool outside = point.y() < 0 || point.y() >= viewport()->height();
    if (outside && !autoScrollTimer_.isActive())
        autoScrollTimer_.start(AutoScrollInterval, this);
    else if (!outside)
        autoScrollTimer_.stop();
    DragTo(point);
}

// Extends the selection to `point`, kept inside the viewport: beyond the
// edges the auto-scroll timer moves the view a line at a time.
void MemoView::DragTo(QPoint point)
{
    point.setY(std::clamp(point.y(), 0, std::max(0, viewport()->height() - 1)));
    const std::optional<std::size_t> caret = DragTarget(point);
    if (!caret)
        return;
    // The word or paragraph clicked first stays selected, from its far side
    // as seen from the mouse.
    std::size_t anchor = selection_.anchor;
    if (selectingWords_ || selectingParagraphs_)
        anchor = OffsetAt(point) < wordAnchorStart_ ? wordAnchorEnd_ : wordAnchorStart_;
    MoveSelection({anchor, *caret});
}

std::optional<std::size_t> MemoView::DragTarget(QPoint point)
{
    const std::size_t offset = OffsetAt(point);
    if (!(selectingWords_ || selectingParagraphs_))
        return offset;
    if (offset >= wordAnchorStart_ && offset <= wordAnchorEnd_)
        return wordAnchorEnd_;
    if (selectingParagraphs_) {
        const std::size_t end = store_.ParagraphEnd(offset);
        return offset > wordAnchorEnd_ ? (end == store_.Size() ? end : end + 2) : store_.ParagraphStart(offset);
    }
    // Only a word under the mouse moves the selection's end: to the word's
    // edge nearer the mouse, if the mouse is over the word. The stock field
    // takes a word's start to be left of its end: a word that runs right to
    // left never moves the selection's end there, and not here either.
    const std::optional<std::pair<std::size_t, std::size_t>> word = WordEdgesFrom(*this, offset);
    if (!word || layout_->LineAt(word->first) != layout_->LineAt(word->second))
        return std::nullopt;
    const qreal x = point.x() - DocumentMargin;
    const qreal startX = layout_->CursorX(word->first);
    const qreal endX = layout_->CursorX(word->second);
    if (x < startX || x > endX)
        return std::nullopt;
    return x - startX < endX - x ? word->first : word->second;
}

void MemoView::AutoScroll()
{
    if (!selectingByMouse_) {
        autoScrollTimer_.stop();
        return;
    }
    if (lastMousePoint_.y() < 0)
        ScrollByLines(-1);
    else if (lastMousePoint_.y() >= viewport()->height())
        ScrollByLines(1);
    else {
        autoScrollTimer_.stop();
        return;
    }
    DragTo(lastMousePoint_);
}

// ---- the wheel ----

void MemoView::wheelEvent(QWheelEvent* event)
{
    const int delta = event->angleDelta().y();
    if (delta == 0) {
        event->ignore();
        return;
    }
    // With Ctrl or Shift the wheel turns pages, as the stock field's does;
    // one turn, however fast, scrolls a page at most.
    const int page = PageStepLines();
    const bool pages = event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier);
    const int linesPerNotch = pages ? page : QApplication::wheelScrollLines();
    wheelRemainder_ += delta * linesPerNotch;
    const int lines = wheelRemainder_ / 120;
    wheelRemainder_ -= lines * 120;
    ScrollByLines(-std::clamp(lines, -page, page));
    event->accept();
}

// ---- drag and drop ----

void MemoView::StartDrag()
{
    QMimeData* data = SelectionMimeData();
    if (data == nullptr)
        return;
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    const Qt::DropAction action = drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::MoveAction);
    // A move onto this field was done by the drop; a move elsewhere takes
    // the text away from here.
    if (action == Qt::MoveAction && drag->target() != viewport() && drag->target() != this)
        DeleteSelection();
}

void MemoView::dragEnterEvent(QDragEnterEvent* event)
{
    dragMoveEvent(event);
}

void MemoView::dragMoveEvent(QDragMoveEvent* event)
{
    if (event->mimeData() == nullptr || !event->mimeData()->hasText()) {
        event->ignore();
        return;
    }
    dropCaret_ = OffsetAt(event->position().toPoint());
    viewport()->update();
    if (event->source() == this && (event->possibleActions() & Qt::MoveAction)) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
    } else {
        event->acceptProposedAction();
    }
}

void MemoView::dragLeaveEvent(QDragLeaveEvent*)
{
    dropCaret_ = NoOffset;
    viewport()->update();
}

void MemoView::dropEvent(QDropEvent* event)
{
    CommitPreedit();
    dropCaret_ = NoOffset;
    viewport()->update();
    if (event->mimeData() == nullptr || !event->mimeData()->hasText()) {
        event->ignore();
        return;
    }
    const std::size_t offset = OffsetAt(event->position().toPoint());
    if (event->source() == this && event->dropAction() == Qt::MoveAction) {
        MoveSelectedText(offset);
        event->setDropAction(Qt::MoveAction);
        event->accept();
        return;
    }
    MoveCaret(offset, false);
    InsertFromMimeData(event->mimeData());
    event->acceptProposedAction();
}

// The selection dragged to `offset` in this field, as one undo step; onto
// itself it stays where it is.
void MemoView::MoveSelectedText(std::size_t offset)
{
    const std::size_t start = SelectionStart();
    const std::size_t length = SelectionEnd() - start;
    if (offset >= start && offset <= start + length)
        return;
    const std::string bytes = store_.Read(start, length);
    const std::size_t target = offset > start ? offset - length : offset;
    undo_.BeginStep();
    Replace(start, length, {}, EditKind::Other, {start, start});
    Replace(target, 0, bytes, EditKind::Other, {target + length, target + length});
    undo_.EndStep();
}

// MemoView: the text, the selection, the look and the painting. The view
// position lives in view_scroll.cpp, keys, mouse and edits in their
// own files.

#include "ui/qt/memo/view.h"

#include "ui/qt/memo/accessible.h"
#include "ui/qt/memo/layout.h"

#include <QApplication>
#include <QInputMethod>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextLayout>

#include <algorithm>

namespace {

// The same value dropCaret_ starts with, so paintEvent draws no drop caret until one is set.
constexpr std::size_t NoOffset = static_cast<std::size_t>(-1);

} // namespace

// store_ is declared before layout_, so it is constructed first and the layout is given a
// constructed store.
MemoView::MemoView(const CodePage& codePage) : store_(codePage), layout_(std::make_unique<MemoLayout>(store_))
{
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(2);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    setAcceptDrops(true);
    viewport()->setCursor(Qt::IBeamCursor);
    // The stock field's tab stops: every 80 pixels.
    layout_->SetTabStopDistance(80);
    connect(verticalScrollBar(), &QAbstractSlider::actionTriggered, this,
            [this](int action) { ScrollBarAction(action); });
    verticalScrollBar()->installEventFilter(this);
    // Gives the layout the widget's font, width, alignment and wrapping, and sizes the scroll bar,
    // before anything is painted.
    ApplyLayoutSettings();
    // Screen readers find the view through the factory this installs.
    InstallMemoAccessibility(*this);
}

MemoView::~MemoView() = default;

// ---- the text ----

void MemoView::SetText(std::string&& bytes, ChunkPlan&& plan)
{
    CommitPreedit();
    // Taken before Adopt, so that the TextChanged emitted below can report the whole old text as
    // removed.
    const std::size_t oldSize = store_.Size();
    store_.Adopt(std::move(bytes), std::move(plan));
    undo_.Clear();
    layout_->TextReplaced();
    // The selection is set directly, not through MoveSelection, so the caret is not scrolled into
    // view here; SelectionChanged is emitted explicitly at the end.
    selection_ = {};
    SetTop(0);
    // Until the caret first moves, Up and Down aim at the left edge of the
    // lines, not at the caret, as the stock field's new cursor did: on a
    // centred, right-aligned or right-to-left line that is another place.
    desiredX_ = -DocumentMargin;
    UpdateScrollBar();
    RestartBlink();
    viewport()->update();
    TellInputMethod();
    // One replacement covering everything: for example, 10 old bytes replaced by 25 new ones gives
    // (0, 10, 25).
    emit TextChanged(0, oldSize, store_.Size());
    emit SelectionChanged();
}

QString MemoView::Decoded(std::size_t from, std::size_t to) const
{
    return layout_->Decoded(from, to);
}

// ---- caret and selection ----

std::size_t MemoView::SelectionStart() const
{
    // The anchor is after the caret when the user selected backwards, so the smaller of the two is
    // the start.
    return std::min(selection_.anchor, selection_.caret);
}

std::size_t MemoView::SelectionEnd() const
{
    return std::max(selection_.anchor, selection_.caret);
}

void MemoView::SetSelection(std::size_t anchor, std::size_t caret)
{
    CommitPreedit();
    const std::size_t size = store_.Size();
    // Each end is first clamped to the store's size, then brought to a character boundary.
    MoveSelection({store_.CharacterStart(std::min(anchor, size)), store_.CharacterStart(std::min(caret, size))});
}

void MemoView::SelectAll()
{
    CommitPreedit();
    MoveSelection({0, store_.Size()});
}

void MemoView::MoveSelection(TextSelection selection, bool keepX)
{
    // Every move except Up, Down, Page Up and Page Down forgets the remembered x, so the next
    // vertical move starts from the caret's own x.
    if (!keepX)
        desiredX_.reset();
    // Compared before assigning. An unchanged selection still scrolls the caret into view and
    // restarts the blink, but skips the repaint, the input method update and the signal.
    const bool changed = selection != selection_;
    selection_ = selection;
    EnsureCaretVisible();
    RestartBlink();
    if (!changed)
        return;
    viewport()->update();
    TellInputMethod();
    emit SelectionChanged();
}

void MemoView::MoveCaret(std::size_t offset, bool extend, bool keepX)
{
    // Without `extend` the anchor joins the caret and any selection collapses; with it, only the
    // caret moves.
    MoveSelection({extend ? selection_.anchor : offset, offset}, keepX);
}

// ---- look ----

void MemoView::SetAlignment(Qt::Alignment alignment)
{
    // A repeated setting returns before the composition is committed and before the relayout.
    if (alignment == alignment_)
        return;
    CommitPreedit();
    alignment_ = alignment;
    ApplyLayoutSettings();
}

void MemoView::SetWordWrap(bool wrap)
{
    if (wrap == wordWrap_)
        return;
    CommitPreedit();
    wordWrap_ = wrap;
    ApplyLayoutSettings();
}

void MemoView::ScrollToStart()
{
    SetTop(0);
    UpdateScrollBar();
    viewport()->update();
}

void MemoView::ApplyLayoutSettings()
{
    // The page state holds only while view and caret stay where the last page key left them, and a
    // relayout moves lines, so the next page key starts afresh.
    page_.valid = false;
    layout_->SetFont(font());
    // The viewport's width less the margin on both sides, never negative: a 6-pixel viewport gives
    // max(0, 6 - 8) = 0.
    layout_->SetWidth(std::max(0, viewport()->width() - 2 * DocumentMargin));
    layout_->SetAlignment(alignment_);
    layout_->SetWrap(wordWrap_);
    // The wrap points may have moved, so the top line is found again from the offset last scrolled
    // to before the scroll bar is sized.
    SnapTop();
    UpdateScrollBar();
    viewport()->update();
}

// ---- geometry ----

std::pair<VisualLine, qreal> MemoView::CaretPlace() const
{
    if (!preedit_.isEmpty()) {
        // Falls back to the text caret when the layout cannot place the composition's caret.
        if (const auto preeditCaret = layout_->PreeditCaret(preeditCursor_))
            return *preeditCaret;
    }
    return {layout_->LineAt(selection_.caret), layout_->CursorX(selection_.caret)};
}

QRect MemoView::CaretRect() const
{
    const int pitch = layout_->LineHeight();
    const auto [line, x] = CaretPlace();
    // A line outside the rows shown gets a y just above the viewport if it starts before the top
    // line, else at the viewport's bottom, so the rect lies off screen. Rows() + 1 also counts a
    // last line that is only partly visible.
    const int outside = layout_->LineStart(line) < topOffset_ ? -pitch : viewport()->height();
    const int y = LineY(line, Rows() + 1).value_or(outside);
    return QRect(qRound(DocumentMargin + x), y, 1, pitch);
}

QRect MemoView::CharacterRect(std::size_t offset) const
{
    offset = std::min(offset, store_.Size());
    const int pitch = layout_->LineHeight();
    const VisualLine line = layout_->LineAt(offset);
    const int outside = layout_->LineStart(line) < topOffset_ ? -pitch : viewport()->height();
    const int y = LineY(line, Rows() + 1).value_or(outside);
    const qreal left = layout_->CursorX(offset);
    qreal right = left;
    const std::size_t next = layout_->NextCursorPosition(offset, QTextLayout::SkipCharacters);
    // The rect stays zero-width at the text's end, at a CR and where the next cursor position is
    // on another visual line; only otherwise does it reach the next grapheme's x.
    if (next > offset && next < layout_->LineEnd(line) + 1 && layout_->LineAt(next) == line &&
        store_.At(offset) != '\r')
        right = layout_->CursorX(next);
    // min and abs keep the width positive in right-to-left text, where the next position's x lies
    // left of this one's.
    const QRectF rect(QPointF(DocumentMargin + std::min(left, right), y), QSizeF(std::abs(right - left), pitch));
    return rect.toAlignedRect();
}

std::optional<VisualLine> MemoView::LineAtHeight(int height, bool* belowText) const
{
    const int pitch = layout_->LineHeight();
    const int y = height - TopGap();
    // Rounds toward minus infinity, so heights in the top gap give negative rows: with a pitch of
    // 16, y = -1 gives row -1 and y = -17 gives row -2.
    const long long row = y >= 0 ? y / pitch : -((-y + pitch - 1) / pitch);
    long long moved = 0;
    const VisualLine line = layout_->Move(TopLine(), row, &moved);
    *belowText = row >= 0;
    // Move stops at the first or last line, so moving fewer lines than asked means the height lies
    // beyond the text.
    if (moved != row)
        return std::nullopt;
    return line;
}

std::size_t MemoView::OffsetAt(QPoint point) const
{
    bool belowText = false;
    const std::optional<VisualLine> line = LineAtHeight(point.y(), &belowText);
    // Above the first line is the start of the text, below the last its
    // end, wherever the point is across.
    if (!line)
        return belowText ? store_.Size() : 0;
    return layout_->OffsetAtX(*line, point.x() - DocumentMargin);
}

std::size_t MemoView::TopOffset() const
{
    return topOffset_;
}

// ---- events ----

bool MemoView::event(QEvent* event)
{
    if (event->type() == QEvent::ShortcutOverride) {
        // Accepting the override keeps the key from firing an application shortcut and lets it
        // arrive here as a KeyPress.
        if (IsOwnKey(*static_cast<QKeyEvent*>(event))) {
            event->accept();
            return true;
        }
    } else if (event->type() == QEvent::KeyPress && tabTypesTab_) {
        // Tab types a tab here, before the focus chain can take it.
        auto* key = static_cast<QKeyEvent*>(event);
        // Only Tab and Backtab without Control or Alt are taken; those with Control or Alt go on
        // to the base class.
        if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) &&
            !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            keyPressEvent(key);
            return true;
        }
    }
    return QAbstractScrollArea::event(event);
}

bool MemoView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == verticalScrollBar() && event->type() == QEvent::Wheel) {
        wheelEvent(static_cast<QWheelEvent*>(event));
        return true;
    }
    return QAbstractScrollArea::eventFilter(watched, event);
}

void MemoView::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    const QRect clip = event->rect();
    const QPalette::ColorGroup group = hasFocus() ? QPalette::Active : QPalette::Inactive;
    // Only the damaged rect is filled, with the active or inactive colours depending on focus.
    painter.fillRect(clip, palette().brush(group, QPalette::Base));
    painter.setPen(palette().color(group, QPalette::Text));
    const QBrush selectionBackground = palette().brush(group, QPalette::Highlight);
    const QBrush selectionForeground = palette().brush(group, QPalette::HighlightedText);
    const int pitch = layout_->LineHeight();
    VisualLine line = TopLine();
    for (int y = TopGap(); y <= clip.bottom(); y += pitch) {
        // Lines that end above the clip are stepped over without drawing. The loop ends below the
        // clip or at the text's last line.
        if (y + pitch > clip.top())
            layout_->DrawLine(painter, line, QPointF(DocumentMargin, y), SelectionStart(), SelectionEnd(),
                              selectionBackground, selectionForeground, QRectF(clip));
        if (layout_->IsLast(line))
            break;
        line = layout_->Move(line, 1);
    }
    // The composition is drawn with its line; its caret where the input
    // method puts it, unless hidden.
    if (hasFocus() && caretShown_ && (preedit_.isEmpty() || preeditCursorVisible_))
        PaintCaret(painter, CaretRect());
    if (dropCaret_ != NoOffset) {
        const QRect rect = CharacterRect(dropCaret_);
        // Only the left edge of the character's rect is used, as a one-pixel line one line high.
        PaintCaret(painter, QRect(rect.topLeft(), QSize(1, pitch)));
    }
}

// The caret inverts what it covers, as the stock field's does, so it shows
// on any background and over the selection.
void MemoView::PaintCaret(QPainter& painter, QRect rect) const
{
    painter.save();
    // Under this mode the black source is ignored and the pixels under the rect are inverted. save
    // and restore keep the mode out of later drawing.
    painter.setCompositionMode(QPainter::RasterOp_NotDestination);
    painter.fillRect(rect, Qt::black);
    painter.restore();
}

void MemoView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // A new width rewraps the lines.
    ApplyLayoutSettings();
}

void MemoView::changeEvent(QEvent* event)
{
    QAbstractScrollArea::changeEvent(event);
    // A font change alters line height and text widths, so the text is laid out again. Palette and
    // activation changes alter only the colour group that paintEvent picks, so a repaint is
    // enough.
    if (event->type() == QEvent::FontChange)
        ApplyLayoutSettings();
    else if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ActivationChange)
        viewport()->update();
}

void MemoView::focusInEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusInEvent(event);
    RestartBlink();
    viewport()->update();
}

void MemoView::focusOutEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusOutEvent(event);
    // With no focus the caret is hidden and stays so, since RestartBlink starts the timer only
    // with focus.
    blinkTimer_.stop();
    caretShown_ = false;
    viewport()->update();
}

void MemoView::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == blinkTimer_.timerId()) {
        caretShown_ = !caretShown_;
        RepaintCaret();
    } else if (event->timerId() == autoScrollTimer_.timerId()) {
        AutoScroll();
    } else {
        QAbstractScrollArea::timerEvent(event);
    }
}

// ---- the caret's blinking ----

void MemoView::RestartBlink()
{
    caretShown_ = true;
    const int flashTime = QApplication::cursorFlashTime();
    // Each phase lasts half the flash time. Below 2 the half would be 0, so the caret stays shown
    // without blinking.
    if (hasFocus() && flashTime >= 2)
        blinkTimer_.start(flashTime / 2, this);
    else
        blinkTimer_.stop();
    RepaintCaret();
}

void MemoView::RepaintCaret()
{
    // Repaints only the caret's rect, widened by a pixel on each side.
    viewport()->update(CaretRect().adjusted(-1, 0, 1, 0));
}

void MemoView::TellInputMethod(Qt::InputMethodQueries queries) const
{
    if (hasFocus())
        QGuiApplication::inputMethod()->update(queries);
}

// MemoView's view position. The view is at the byte offset of its top visual
// line; the scroll bar shows that offset (scaled down when the text is
// longer than an int can count). Scrolling goes by visual lines from the
// top line, so nothing ever wraps or counts the whole text.

#include "ui/qt/memo/layout.h"
#include "ui/qt/memo/view.h"

#include <QScrollBar>

#include <algorithm>
#include <climits>

// ---- geometry of the lines on screen ----

int MemoView::Rows() const
{
    return std::max(1, viewport()->height() / layout_->LineHeight());
}

// The stock field keeps its document margin above the first line while
// that line is at the top, and scrolls it away with the line.
int MemoView::TopGap() const
{
    return topOffset_ == 0 ? DocumentMargin : 0;
}

VisualLine MemoView::TopLine() const
{
    return layout_->LineAt(topOffset_);
}

std::optional<int> MemoView::LineY(VisualLine line, int limit) const
{
    const int pitch = layout_->LineHeight();
    const int direction = layout_->LineStart(line) < topOffset_ ? -1 : 1;
    VisualLine walker = TopLine();
    for (int index = 0; index <= limit; ++index) {
        if (walker == line)
            return TopGap() + direction * index * pitch;
        long long moved = 0;
        walker = layout_->Move(walker, direction, &moved);
        if (moved == 0)
            break;
    }
    return std::nullopt;
}

// As far as the stock field lets its scroll bar go: the last line stays in
// view with a scroll bar page of lines above it. That is a little further
// than Ctrl+End scrolls, which only brings the last line to the bottom.
std::size_t MemoView::MaxTopOffset() const
{
    // From the last visual line: a composition at the end of the text may
    // wrap onto lines below the line its offset is on.
    const VisualLine end = layout_->LineAt(store_.Size());
    const VisualLine last = preedit_.isEmpty() ? end : layout_->Move(end, layout_->LineCount(end.unitStart));
    return layout_->LineStart(layout_->Move(last, -(PageStepLines() - 1)));
}

int MemoView::PageStepLines() const
{
    return std::max(1, (viewport()->height() - 2 * DocumentMargin - 1) / layout_->LineHeight());
}

// ---- moving the view ----

void MemoView::ScrollToOffset(std::size_t offset)
{
    const std::size_t top = layout_->LineStart(layout_->LineAt(std::min(offset, store_.Size())));
    const std::size_t newTop = std::min(top, MaxTopOffset());
    if (newTop == topOffset_)
        return;
    SetTop(newTop);
    UpdateScrollBar();
    viewport()->update();
}

long long MemoView::ScrollByLines(long long count)
{
    if (count == 0)
        return 0;
    long long moved = 0;
    VisualLine target = layout_->Move(TopLine(), count, &moved);
    const std::size_t maxTop = MaxTopOffset();
    if (count > 0 && layout_->LineStart(target) > maxTop) {
        // Count only the lines down to the last allowed top line.
        moved = 0;
        for (VisualLine line = TopLine(); layout_->LineStart(line) < maxTop; ++moved)
            line = layout_->Move(line, 1);
        target = layout_->LineAt(maxTop);
    }
    const std::size_t newTop = layout_->LineStart(target);
    if (newTop != topOffset_) {
        SetTop(newTop);
        UpdateScrollBar();
        viewport()->update();
    }
    return moved < 0 ? -moved : moved;
}

void MemoView::SetTop(std::size_t lineStart)
{
    const bool moved = lineStart != topOffset_;
    topOffset_ = lineStart;
    topAnchor_ = lineStart;
    // The caret moved on screen: a candidate window follows it.
    if (moved)
        TellInputMethod(Qt::ImCursorRectangle | Qt::ImAnchorRectangle);
}

// The anchor, not the top line's start, decides: after many relayouts in a
// row (a window resized by dragging) the view has not crept up the text.
void MemoView::SnapTop()
{
    const std::size_t anchor = std::min(topAnchor_, store_.Size());
    topOffset_ = std::min(layout_->LineStart(layout_->LineAt(anchor)), MaxTopOffset());
}

void MemoView::EnsureCaretVisible()
{
    const VisualLine caretLine = CaretPlace().first;
    const std::size_t caretLineStart = layout_->LineStart(caretLine);
    if (caretLineStart < topOffset_) {
        // Above the view: its line becomes the top line.
        SetTop(caretLineStart);
    } else {
        const int pitch = layout_->LineHeight();
        const std::optional<int> y = LineY(caretLine, Rows());
        if (y && (*y + pitch <= viewport()->height() || caretLineStart == topOffset_))
            return;
        // Below the view: its line becomes the bottom line.
        long long moved = 0;
        VisualLine top = layout_->Move(caretLine, -(Rows() - 1), &moved);
        if (layout_->IsFirst(top) && moved > 0 && DocumentMargin + (moved + 1) * pitch > viewport()->height())
            top = layout_->Move(top, 1);
        SetTop(layout_->LineStart(top));
    }
    UpdateScrollBar();
    viewport()->update();
}

// ---- the scroll bar ----

int MemoView::BarValue(std::size_t offset) const
{
    const std::size_t size = store_.Size();
    if (size <= static_cast<std::size_t>(INT_MAX))
        return static_cast<int>(offset);
    return static_cast<int>(static_cast<long double>(offset) * INT_MAX / static_cast<long double>(size));
}

std::size_t MemoView::OffsetOfBarValue(int value) const
{
    const std::size_t size = store_.Size();
    if (size <= static_cast<std::size_t>(INT_MAX))
        return static_cast<std::size_t>(std::max(value, 0));
    return static_cast<std::size_t>(static_cast<long double>(std::max(value, 0)) * static_cast<long double>(size) /
                                    INT_MAX);
}

void MemoView::UpdateScrollBar()
{
    QScrollBar* bar = verticalScrollBar();
    const std::size_t maxTop = MaxTopOffset();
    topOffset_ = std::min(topOffset_, maxTop);
    // A screenful of bytes, roughly: the lines on screen are about as long
    // as the top line.
    const VisualLine top = TopLine();
    const std::size_t lineBytes = std::max<std::size_t>(1, layout_->LineEnd(top) - layout_->LineStart(top));
    const int page = std::max(1, BarValue(std::min(store_.Size(), lineBytes * static_cast<std::size_t>(Rows()))));
    syncingScrollBar_ = true;
    bar->setRange(0, BarValue(maxTop));
    bar->setPageStep(page);
    bar->setSingleStep(std::max(1, page / Rows()));
    bar->setValue(BarValue(topOffset_));
    syncingScrollBar_ = false;
}

void MemoView::scrollContentsBy(int, int)
{
    // The scroll bar moved by itself: a thumb drag, a click in its groove or
    // its keys. Lines and pages are handled in ScrollBarAction; here the
    // offset it shows decides.
    if (syncingScrollBar_)
        return;
    const int value = verticalScrollBar()->value();
    if (value == BarValue(topOffset_))
        return;
    ScrollToOffset(OffsetOfBarValue(value));
}

// The bar's arrows and page clicks step by visual lines and screens, as the
// wheel does; it then shows where that led.
void MemoView::ScrollBarAction(int action)
{
    switch (action) {
    case QAbstractSlider::SliderSingleStepAdd: ScrollByLines(1); break;
    case QAbstractSlider::SliderSingleStepSub: ScrollByLines(-1); break;
    case QAbstractSlider::SliderPageStepAdd: ScrollByLines(Rows()); break;
    case QAbstractSlider::SliderPageStepSub: ScrollByLines(-Rows()); break;
    default: return;
    }
    verticalScrollBar()->setSliderPosition(BarValue(topOffset_));
}

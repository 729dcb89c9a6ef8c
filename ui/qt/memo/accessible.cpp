/*
 * Lets assistive technology read, navigate and edit a MemoView through Qt's accessibility
 * interfaces. InstallMemoAccessibility registers a factory that builds a MemoAccessible for each
 * MemoView and attaches an event forwarder to the view. Offsets arriving from Qt count UTF-16 code
 * units, while the view works in byte offsets into its store. MemoTextPositions converts between
 * the two on every call, and MemoTextBoundaries finds word, line and similar ranges. Reads, caret
 * and selection changes, geometry queries and edits all go straight to the view, so no state is
 * cached here.
 */
#include "ui/qt/memo/accessible.h"

#include "ui/qt/memo/accessible_events.h"
#include "ui/qt/memo/view.h"

#include <algorithm>
#include <utility>

namespace {

// Qt calls each installed factory with the object's class name. Returning null for any other class
// lets the other factories and Qt's defaults answer.
QAccessibleInterface* MemoAccessibleFactory(const QString& className, QObject* object)
{
    if (className != QLatin1String("MemoView"))
        return nullptr;
    auto* view = qobject_cast<MemoView*>(object);
    return view != nullptr ? new MemoAccessible(view) : nullptr;
}

// A font sized in pixels reports a point size of -1, so it is given as, e.g., "14px"; a 10.5-point
// font gives "10.5pt".
QString FontSize(const QFont& font)
{
    return font.pointSizeF() > 0 ? QString::number(font.pointSizeF()) + QLatin1String("pt")
                                 : QString::number(font.pixelSize()) + QLatin1String("px");
}

// Weights other than normal and bold are given as their number, e.g. "600" for a demibold font.
QString FontWeight(const QFont& font)
{
    if (font.weight() == QFont::Normal)
        return QStringLiteral("normal");
    if (font.weight() == QFont::Bold)
        return QStringLiteral("bold");
    return QString::number(int(font.weight()));
}

QString FontStyle(const QFont& font)
{
    switch (font.style()) {
    case QFont::StyleItalic:
        return QStringLiteral("italic");
    case QFont::StyleOblique:
        return QStringLiteral("oblique");
    case QFont::StyleNormal:
        break;
    }
    return QStringLiteral("normal");
}

// Checked in this order, so a flag set containing HCenter reads "center" whatever else is set;
// with no horizontal flag the answer is "left".
QString TextAlign(Qt::Alignment alignment)
{
    if (alignment & Qt::AlignHCenter)
        return QStringLiteral("center");
    if (alignment & Qt::AlignRight)
        return QStringLiteral("right");
    if (alignment & Qt::AlignJustify)
        return QStringLiteral("justify");
    return QStringLiteral("left");
}

} // namespace

void InstallMemoAccessibility(MemoView& view)
{
    // A static local is initialised once, so the factory is installed only on the first call,
    // whichever view makes it. Each call still gives its own view a MemoAccessibleEvents.
    static const bool factoryInstalled = (QAccessible::installFactory(&MemoAccessibleFactory), true);
    Q_UNUSED(factoryInstalled);
    new MemoAccessibleEvents(view);
}

MemoAccessible::MemoAccessible(MemoView* view) : QAccessibleWidget(view, QAccessible::EditableText) {}

MemoView& MemoAccessible::View() const
{
    return *static_cast<MemoView*>(widget());
}

// ---- the object ----

QAccessible::State MemoAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.editable = true;
    state.multiLine = true;
    state.selectableText = true;
    state.focusable = true;
    return state;
}

QString MemoAccessible::text(QAccessible::Text type) const
{
    // Name, description and the other kinds are left to QAccessibleWidget.
    if (type != QAccessible::Value)
        return QAccessibleWidget::text(type);
    // The whole text asked for, answered as any request for it.
    return text(0, characterCount());
}

void* MemoAccessible::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface*>(this);
    if (type == QAccessible::EditableTextInterface)
        return static_cast<QAccessibleEditableTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

// ---- reading ----

int MemoAccessible::characterCount() const
{
    return MemoTextPositions(View()).Count();
}

// Reversed ranges are swapped and a negative start becomes 0; e.g. (50, 10) is read as 10..50.
// Requests longer than TextRequestLimit get only its first TextRequestLimit code units, or one
// fewer if the last would be a lone high surrogate.
QString MemoAccessible::text(int startOffset, int endOffset) const
{
    if (startOffset > endOffset)
        std::swap(startOffset, endOffset);
    startOffset = std::max(startOffset, 0);
    if (endOffset - startOffset <= TextRequestLimit)
        return MemoTextPositions(View()).Slice(startOffset, endOffset);
    // Cut short, never inside a surrogate pair.
    QString start = MemoTextPositions(View()).Slice(startOffset, startOffset + TextRequestLimit);
    if (!start.isEmpty() && start.back().isHighSurrogate())
        start.chop(1);
    return start;
}

// Reports the range found through the out-parameters and returns its text, which text() caps at
// TextRequestLimit.
QString MemoAccessible::Answer(Utf16Range range, int* startOffset, int* endOffset) const
{
    *startOffset = range.start;
    *endOffset = range.end;
    return text(range.start, range.end);
}

QString MemoAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                                     int* endOffset) const
{
    return Answer(MemoTextBoundaries(View()).At(offset, boundaryType), startOffset, endOffset);
}

QString MemoAccessible::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                                         int* endOffset) const
{
    return Answer(MemoTextBoundaries(View()).Before(offset, boundaryType), startOffset, endOffset);
}

QString MemoAccessible::textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                                        int* endOffset) const
{
    return Answer(MemoTextBoundaries(View()).After(offset, boundaryType), startOffset, endOffset);
}

// The offset is ignored: the memo has one font and one alignment, so a single run covering the
// whole text is reported.
QString MemoAccessible::attributes(int, int* startOffset, int* endOffset) const
{
    *startOffset = 0;
    *endOffset = characterCount();
    const QFont font = View().font();
    return QStringLiteral("font-family:\"%1\";font-size:%2;font-weight:%3;font-style:%4;"
                          "text-position:baseline;text-align:%5;")
        .arg(font.family(), FontSize(font), FontWeight(font), FontStyle(font), TextAlign(View().Alignment()));
}

// ---- caret and selection ----

int MemoAccessible::cursorPosition() const
{
    return MemoTextPositions(View()).PositionOf(View().Caret());
}

// The UTF-16 position becomes a byte offset, and the selection collapses to a caret there.
void MemoAccessible::setCursorPosition(int position)
{
    const std::size_t offset = MemoTextPositions(View()).OffsetOf(position);
    View().SetSelection(offset, offset);
}

int MemoAccessible::selectionCount() const
{
    return View().HasSelection() ? 1 : 0;
}

// Zeroed first so that a wrong index or an empty selection still leaves 0..0.
void MemoAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const
{
    *startOffset = 0;
    *endOffset = 0;
    if (selectionIndex != 0 || !View().HasSelection())
        return;
    const MemoTextPositions positions(View());
    *startOffset = positions.PositionOf(View().SelectionStart());
    *endOffset = positions.PositionOf(View().SelectionEnd());
}

void MemoAccessible::setSelection(int selectionIndex, int startOffset, int endOffset)
{
    if (selectionIndex != 0)
        return;
    // The start is the anchor and the end the caret, whichever comes first.
    const MemoTextPositions positions(View());
    View().SetSelection(positions.OffsetOf(startOffset), positions.OffsetOf(endOffset));
}

void MemoAccessible::addSelection(int startOffset, int endOffset)
{
    setSelection(0, startOffset, endOffset);
}

// Collapses the selection onto the caret, so the caret does not move.
void MemoAccessible::removeSelection(int selectionIndex)
{
    if (selectionIndex == 0)
        View().SetSelection(View().Caret(), View().Caret());
}

// ---- geometry ----

bool MemoAccessible::IsShown(std::size_t offset) const
{
    const QWidget* viewport = View().viewport();
    const QPoint bottomRight(viewport->width() - 1, viewport->height() - 1);
    // An offset counts as shown when it lies between the first shown offset and the caret position
    // nearest the viewport's bottom-right pixel.
    return offset >= View().TopOffset() && offset <= View().OffsetAt(bottomRight);
}

QRect MemoAccessible::characterRect(int offset) const
{
    const MemoTextPositions positions(View());
    // Empty rectangles are returned for positions outside 0..Count and for text scrolled out of
    // view.
    if (offset < 0 || offset > positions.Count())
        return {};
    const std::size_t byteOffset = positions.OffsetOf(offset);
    if (!IsShown(byteOffset))
        return {};
    const QRect rect = View().CharacterRect(byteOffset);
    // CharacterRect is in viewport coordinates; Qt expects screen coordinates.
    return {View().viewport()->mapToGlobal(rect.topLeft()), rect.size()};
}

int MemoAccessible::offsetAtPoint(const QPoint& point) const
{
    const QWidget* viewport = View().viewport();
    const QPoint local = viewport->mapFromGlobal(point);
    // Points outside the visible text area give -1.
    if (!viewport->rect().contains(local))
        return -1;
    // OffsetAt gives the nearest caret position, which past a character's
    // middle is the position after it.
    std::size_t offset = View().OffsetAt(local);
    // E.g. clicking the right half of "b" in "ab": OffsetAt gives 2, whose rectangle misses the
    // point, and the character before it starts at 1 and contains it, so 1 is returned.
    if (offset > 0 && !View().CharacterRect(offset).contains(local)) {
        const std::size_t previous = View().Store().CharacterStart(offset - 1);
        if (View().CharacterRect(previous).contains(local))
            offset = previous;
    }
    return MemoTextPositions(View()).PositionOf(offset);
}

void MemoAccessible::scrollToSubstring(int, int) {}

// ---- editing ----

void MemoAccessible::deleteText(int startOffset, int endOffset)
{
    Edit(startOffset, endOffset, QString());
}

void MemoAccessible::insertText(int offset, const QString& text)
{
    Edit(offset, offset, text);
}

void MemoAccessible::replaceText(int startOffset, int endOffset, const QString& text)
{
    Edit(startOffset, endOffset, text);
}

// Performs the edit by selecting the byte range and deleting or inserting there, then puts back
// the user's own anchor and caret, shifted by the change. An empty range with no text does
// nothing.
void MemoAccessible::Edit(int from, int to, const QString& text)
{
    MemoView& view = View();
    const MemoTextPositions positions(view);
    std::size_t first = positions.OffsetOf(from);
    std::size_t last = positions.OffsetOf(to);
    if (first > last)
        std::swap(first, last);
    if (first == last && text.isEmpty())
        return;
    const TextSelection user{view.Anchor(), view.Caret()};
    const std::size_t sizeBefore = view.Store().Size();
    view.SetSelection(first, last);
    if (text.isEmpty())
        view.DeleteSelection();
    else
        view.InsertText(text);
    // Bytes inserted equal the growth plus the bytes removed; e.g. size 100, replacing 10..20
    // leaves 95, so 95 + 10 − 100 = 5.
    const std::size_t inserted = view.Store().Size() + (last - first) - sizeBefore;
    // A position in or right at the replaced range ends up after the new text.
    const auto moved = [&](std::size_t offset) {
        // With first 10, last 20 and 5 inserted, offset 5 stays 5, offset 15 moves to 15 (the end
        // of the new text), and offset 30 moves to 25.
        return offset < first ? offset : std::max(offset, last) - (last - first) + inserted;
    };
    view.SetSelection(moved(user.anchor), moved(user.caret));
}

// MemoView and input methods: composing text (the preedit), committing it,
// and the questions an input method asks about the text around the caret.
//
// The preedit is not text: it lives in preedit_ and preeditCursor_ only,
// never in the store or the undo log. view.cpp's PaintPreedit draws it
// at CaretRect() over the text, underlined, with its own caret at
// preeditCursor_; the caret rectangle answered here follows that caret.
//
// Input methods count in UTF-16 units. The surrounding text they see is a
// window of the caret's paragraph, at most SurroundingUnits long, and every
// position they are told or tell (cursor, anchor, a new selection) counts
// from the window's start. Replacements count from the caret.

#include "ui/qt/memo/view.h"

#include <QFontMetricsF>
#include <QInputMethodEvent>
#include <QVariant>

#include <algorithm>
#include <climits>

namespace {

// Enough context for any input method; a bound, so that a line of
// megabytes is never handed over whole.
constexpr std::size_t SurroundingUnits = 1000;

struct Window {
    std::size_t from = 0;
    std::size_t to = 0;
};

// Up to SurroundingUnits of the caret's paragraph, the caret in the middle
// where the paragraph allows.
Window SurroundingWindow(const TextStore& store, std::size_t caret)
{
    const std::size_t caretUnit = store.Utf16Offset(caret);
    const std::size_t first = store.Utf16Offset(store.ParagraphStart(caret));
    const std::size_t last = store.Utf16Offset(store.ParagraphEnd(caret));
    const std::size_t half = SurroundingUnits / 2;
    std::size_t start = std::max(first, caretUnit > half ? caretUnit - half : 0);
    const std::size_t end = std::min(last, start + SurroundingUnits);
    start = std::max(first, end > SurroundingUnits ? end - SurroundingUnits : 0);
    return {store.OffsetOfUtf16(start), store.OffsetOfUtf16(end)};
}

// `offset` in UTF-16 units from `base` (either side), as an int.
int UnitsFrom(const TextStore& store, std::size_t base, std::size_t offset)
{
    const long long units = static_cast<long long>(store.Utf16Offset(offset)) -
                            static_cast<long long>(store.Utf16Offset(base));
    return static_cast<int>(std::clamp<long long>(units, INT_MIN, INT_MAX));
}

// The byte offset `units` UTF-16 units from `base`, kept within the text.
std::size_t OffsetAtUnits(const TextStore& store, std::size_t base, long long units)
{
    const long long target = static_cast<long long>(store.Utf16Offset(base)) + units;
    return store.OffsetOfUtf16(static_cast<std::size_t>(std::max(0LL, target)));
}

// Where the caret ends up when [from, to) becomes `inserted` bytes: as the
// stock field's does, it stays put before the change, follows the text
// after it, and goes behind the new text when the change holds it.
std::size_t CaretAfterReplacement(std::size_t caret, std::size_t from, std::size_t to, std::size_t inserted)
{
    if (caret < from)
        return caret;
    if (caret > to)
        return caret - (to - from) + inserted;
    return from + inserted;
}

QVariant SurroundingAnswer(const MemoView& view, Qt::InputMethodQuery query)
{
    const Window window = SurroundingWindow(view.Store(), view.Caret());
    switch (query) {
    case Qt::ImSurroundingText: return view.Decoded(window.from, window.to);
    case Qt::ImTextBeforeCursor: return view.Decoded(window.from, view.Caret());
    case Qt::ImTextAfterCursor: return view.Decoded(view.Caret(), window.to);
    case Qt::ImCursorPosition: return UnitsFrom(view.Store(), window.from, view.Caret());
    case Qt::ImAnchorPosition: return UnitsFrom(view.Store(), window.from, view.Anchor());
    default: return {};
    }
}

// The selected text, its first SurroundingUnits at most, line breaks as
// the stock field gives them (paragraph separators).
QString CurrentSelection(const MemoView& view)
{
    const std::size_t start = view.SelectionStart();
    const std::size_t end = std::min(view.SelectionEnd(), OffsetAtUnits(view.Store(), start, SurroundingUnits));
    return view.Decoded(start, end).replace(QLatin1Char('\n'), QChar::ParagraphSeparator);
}

} // namespace

// The documented order: the selection goes, the replacement range (around
// the caret) becomes the commit string as one undo step, and a Selection
// attribute moves the caret afterwards. Starting a composition over a
// selection deletes it (a step of its own), as the stock field does.
void MemoView::inputMethodEvent(QInputMethodEvent* event)
{
    const std::size_t frame = SurroundingWindow(store_, Caret()).from;
    if (!event->commitString().isEmpty() || event->replacementLength() > 0) {
        undo_.BeginStep();
        DeleteSelection();
        const std::size_t from = OffsetAtUnits(store_, Caret(), event->replacementStart());
        const std::size_t to = std::max(from, OffsetAtUnits(store_, from, event->replacementLength()));
        const TextSnapshot bytes = Encoded(event->commitString());
        const std::size_t caret = CaretAfterReplacement(Caret(), from, to, bytes.Size());
        if (to > from || !bytes.Empty())
            ReplacePieces(from, to - from, bytes, EditKind::Other, {caret, caret});
        undo_.EndStep();
    } else if (!event->preeditString().isEmpty()) {
        DeleteSelection();
    }
    preedit_ = event->preeditString();
    preeditCursor_ = static_cast<int>(preedit_.size());
    for (const QInputMethodEvent::Attribute& attribute : event->attributes()) {
        if (attribute.type == QInputMethodEvent::Cursor) {
            preeditCursor_ = attribute.start;
        } else if (attribute.type == QInputMethodEvent::Selection) {
            const std::size_t base = std::min(frame, store_.Size());
            SetSelection(OffsetAtUnits(store_, base, attribute.start),
                         OffsetAtUnits(store_, base, static_cast<long long>(attribute.start) + attribute.length));
        }
    }
    viewport()->update();
    updateMicroFocus();
    event->accept();
}

QVariant MemoView::inputMethodQuery(Qt::InputMethodQuery query) const
{
    switch (query) {
    case Qt::ImEnabled: return true;
    case Qt::ImHints: return static_cast<int>(inputMethodHints() | Qt::ImhMultiLine);
    case Qt::ImFont: return font();
    case Qt::ImAbsolutePosition: return UnitsFrom(store_, 0, Caret());
    case Qt::ImCurrentSelection: return CurrentSelection(*this);
    case Qt::ImSurroundingText:
    case Qt::ImTextBeforeCursor:
    case Qt::ImTextAfterCursor:
    case Qt::ImCursorPosition:
    case Qt::ImAnchorPosition: return SurroundingAnswer(*this, query);
    case Qt::ImCursorRectangle: {
        // In this widget's coordinates (the caret's are the viewport's), at
        // the preedit's own caret while there is one.
        QRect rect = CaretRect().translated(viewport()->geometry().topLeft());
        if (!preedit_.isEmpty())
            rect.translate(qRound(QFontMetricsF(font()).horizontalAdvance(preedit_.left(preeditCursor_))), 0);
        return rect;
    }
    default: return QAbstractScrollArea::inputMethodQuery(query);
    }
}

// MemoView and input methods: composing text (the preedit), committing it,
// and the questions an input method asks about the text around the caret.
//
// The preedit is not text: it lives in preedit_ and in the layout of the
// unit that holds the caret (MemoLayout::SetPreedit), never in the store or
// the undo log. The layout places it inside its line, as the stock field's
// does, with the input method's formats; its own caret stands at
// preeditCursor_, and the caret rectangle answered here follows that caret.
//
// Input methods count in UTF-16 units. The surrounding text they see is a
// window of the caret's paragraph, at most SurroundingUnits long, and every
// position they are told or tell (cursor, anchor, a new selection) counts
// from the window's start. Replacements count from the caret.

#include "ui/qt/memo/layout.h"
#include "ui/qt/memo/view.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QTextCharFormat>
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
// selection deletes it (a step of its own), as the stock field does. The
// composition is then laid out at the caret, inside its line, with the
// input method's formats, and the view scrolls to show its caret.
void MemoView::inputMethodEvent(QInputMethodEvent* event)
{
    // The old composition goes first: nothing below may see it in the text.
    DropPreedit();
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
    const QString preedit = event->preeditString();
    preeditCursor_ = static_cast<int>(preedit.size());
    preeditCursorVisible_ = true;
    QList<QTextLayout::FormatRange> formats;
    for (const QInputMethodEvent::Attribute& attribute : event->attributes()) {
        if (attribute.type == QInputMethodEvent::Cursor) {
            preeditCursor_ = attribute.start;
            preeditCursorVisible_ = attribute.length != 0;
        } else if (attribute.type == QInputMethodEvent::Selection) {
            const std::size_t base = std::min(frame, store_.Size());
            SetSelection(OffsetAtUnits(store_, base, attribute.start),
                         OffsetAtUnits(store_, base, static_cast<long long>(attribute.start) + attribute.length));
        } else if (attribute.type == QInputMethodEvent::TextFormat) {
            const QTextCharFormat format = qvariant_cast<QTextFormat>(attribute.value).toCharFormat();
            if (format.isValid() && attribute.length > 0)
                formats.append({attribute.start, attribute.length, format});
        }
    }
    // The layout draws overlapping formats in the order given; the stock
    // field sorts them by their start.
    std::stable_sort(formats.begin(), formats.end(),
                     [](const auto& a, const auto& b) { return a.start < b.start; });
    preedit_ = preedit;
    preeditCursor_ = std::clamp(preeditCursor_, 0, static_cast<int>(preedit_.size()));
    if (!preedit_.isEmpty()) {
        layout_->SetPreedit(Caret(), preedit_, formats);
        EnsureCaretVisible();
    }
    RestartBlink();
    viewport()->update();
    updateMicroFocus();
    event->accept();
}

void MemoView::CommitPreedit()
{
    if (preedit_.isEmpty())
        return;
    // An input method that has the composition answers with an event that
    // commits it, before this returns.
    QGuiApplication::inputMethod()->commit();
    if (!preedit_.isEmpty())
        DropPreedit();
}

void MemoView::DropPreedit()
{
    preedit_.clear();
    layout_->ClearPreedit();
    viewport()->update();
}

std::optional<int> MemoView::PreeditPositionAt(QPoint point) const
{
    if (preedit_.isEmpty())
        return std::nullopt;
    bool belowText = false;
    const std::optional<VisualLine> line = LineAtHeight(point.y(), &belowText);
    if (!line)
        return std::nullopt;
    return layout_->PreeditHit(*line, point.x() - DocumentMargin);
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
    // In this widget's coordinates (the caret's are the viewport's), at the
    // composition's own caret while there is one, so that a candidate window
    // opens beside it.
    case Qt::ImCursorRectangle: return CaretRect().translated(viewport()->geometry().topLeft());
    case Qt::ImAnchorRectangle: {
        if (!HasSelection())
            return CaretRect().translated(viewport()->geometry().topLeft());
        const QRect anchor = CharacterRect(Anchor());
        return QRect(anchor.topLeft(), QSize(1, anchor.height())).translated(viewport()->geometry().topLeft());
    }
    default: return QAbstractScrollArea::inputMethodQuery(query);
    }
}

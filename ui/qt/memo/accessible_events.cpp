#include "ui/qt/memo/accessible_events.h"

#include "ui/qt/memo/atspi_text_signal.h"
#include "ui/qt/memo/text_positions.h"
#include "ui/qt/memo/view.h"

#include <QAccessible>

#include <algorithm>
#include <string_view>

namespace {

MemoAccessibleEvents::Sink sink = nullptr;

// At most EventTextLimit units, never half a surrogate pair.
QString Bounded(QString text)
{
    if (text.size() > MemoAccessibleEvents::EventTextLimit) {
        text.truncate(MemoAccessibleEvents::EventTextLimit);
        if (text.back().isHighSurrogate())
            text.chop(1);
    }
    return text;
}

// Bytes decoded as the text area shows them: each CR LF as one '\n', a
// U+2028 or U+2029 the bytes hold as itself.
QString Shown(const CodePage& codePage, std::string_view bytes)
{
    const std::u16string units = codePage.Decode(bytes, LineBreaks::Paragraphs);
    return QString::fromUtf16(units.data(), qsizetype(units.size()));
}

} // namespace

MemoAccessibleEvents::MemoAccessibleEvents(MemoView& view) : QObject(&view), view_(view)
{
    connect(&view, &MemoView::TextChanged, this, &MemoAccessibleEvents::OnTextChanged);
    connect(&view, &MemoView::SelectionChanged, this, &MemoAccessibleEvents::OnSelectionChanged);
}

void MemoAccessibleEvents::SetSink(Sink newSink)
{
    sink = newSink;
}

bool MemoAccessibleEvents::Wanted()
{
    return sink != nullptr || QAccessible::isActive();
}

void MemoAccessibleEvents::Send(QAccessibleEvent& event)
{
    if (sink != nullptr) {
        sink(&event);
        return;
    }
    // A cut event goes straight to the accessibility bus with its true
    // length; where there is none, Qt gets it with what it carries.
    if (const auto* cut = dynamic_cast<const MemoCutTextEvent*>(&event)) {
        const bool insert = event.type() == QAccessible::TextInserted;
        const int position = insert ? static_cast<const QAccessibleTextInsertEvent&>(event).changePosition()
                                    : static_cast<const QAccessibleTextRemoveEvent&>(event).changePosition();
        const QString text = insert ? static_cast<const QAccessibleTextInsertEvent&>(event).textInserted()
                                    : static_cast<const QAccessibleTextRemoveEvent&>(event).textRemoved();
        if (SendAtSpiTextChanged(*event.object(), insert ? AtSpiTextChange::Insert : AtSpiTextChange::Delete,
                                 position, cut->Length(), text))
            return;
    }
    QAccessible::updateAccessibility(&event);
}

void MemoAccessibleEvents::OnTextChanged(std::size_t offset, std::size_t removed, std::size_t inserted)
{
    if (!Wanted()) {
        kept_.clear();
        count_ = -1;
        return;
    }
    const MemoTextPositions positions(view_);
    // Positions in front of the change are the same before and after it.
    const int position = positions.PositionOf(offset);
    const int insertedUnits = positions.PositionOf(offset + inserted) - position;
    const int count = positions.Count();
    const QString insertedText =
        Bounded(positions.Slice(position, position + std::min(EventTextLimit, insertedUnits)));
    QString removedText = KeptRemovedText(offset, removed);
    // The removed length is what the text lost besides what it gained.
    int removedUnits = int(removedText.size());
    if (count_ >= 0 && removed > 0)
        removedUnits = std::max(0, count_ - (count - insertedUnits));
    if (removedText.size() > removedUnits)
        removedText.truncate(removedUnits);
    SendChange(position, removedUnits, removedText, insertedUnits, insertedText);
    count_ = count;
    // The kept bytes no longer match the store; the view sets its selection
    // after every change, and they are kept again then. Until then a further
    // change of the same undo step has nothing kept to announce.
    kept_.clear();
}

void MemoAccessibleEvents::SendChange(int position, int removed, const QString& removedText, int inserted,
                                      const QString& insertedText)
{
    if (removed > 0 && inserted > 0 && removedText.size() == removed && insertedText.size() == inserted) {
        QAccessibleTextUpdateEvent event(&view_, position, removedText, insertedText);
        Send(event);
        return;
    }
    // Each side on its own, cut short or whole.
    if (removed > 0 && removedText.size() < removed) {
        MemoCutRemoveEvent event(&view_, position, removedText, removed);
        Send(event);
    } else if (removed > 0) {
        QAccessibleTextRemoveEvent event(&view_, position, removedText);
        Send(event);
    }
    if (inserted > 0 && insertedText.size() < inserted) {
        MemoCutInsertEvent event(&view_, position, insertedText, inserted);
        Send(event);
    } else if (inserted > 0) {
        QAccessibleTextInsertEvent event(&view_, position, insertedText);
        Send(event);
    }
}

void MemoAccessibleEvents::OnSelectionChanged()
{
    if (!Wanted()) {
        kept_.clear();
        caret_ = -1;
        count_ = -1;
        return;
    }
    count_ = MemoTextPositions(view_).Count();
    SendCaretAndSelection();
    KeepAroundSelection();
}

void MemoAccessibleEvents::SendCaretAndSelection()
{
    const MemoTextPositions positions(view_);
    const int caret = positions.PositionOf(view_.Caret());
    const int start = positions.PositionOf(view_.SelectionStart());
    const int end = positions.PositionOf(view_.SelectionEnd());
    if (caret != caret_) {
        QAccessibleTextCursorEvent event(&view_, caret);
        Send(event);
    }
    const bool hadSelection = selectionStart_ != selectionEnd_;
    if ((start != selectionStart_ || end != selectionEnd_) && (hadSelection || start != end)) {
        QAccessibleTextSelectionEvent event(&view_, start, end);
        event.setCursorPosition(caret);
        Send(event);
    }
    caret_ = caret;
    selectionStart_ = start;
    selectionEnd_ = end;
}

void MemoAccessibleEvents::KeepAroundSelection()
{
    const TextStore& store = view_.Store();
    const std::size_t size = store.Size();
    const std::size_t selectionStart = std::min(view_.SelectionStart(), size);
    const std::size_t selectionEnd = std::min(view_.SelectionEnd(), size);
    const std::size_t from = store.CharacterStart(selectionStart > KeptMargin ? selectionStart - KeptMargin : 0);
    const std::size_t selectionKept = std::min(selectionEnd, selectionStart + KeptSelectionLimit);
    const std::size_t to = size - selectionKept > KeptMargin ? store.CharacterStart(selectionKept + KeptMargin) : size;
    keptStart_ = from;
    kept_ = store.Read(from, to - from);
}

QString MemoAccessibleEvents::KeptRemovedText(std::size_t offset, std::size_t length) const
{
    if (length == 0 || offset < keptStart_ || offset >= keptStart_ + kept_.size())
        return {};
    const std::size_t available = std::min(length, keptStart_ + kept_.size() - offset);
    return Bounded(Shown(view_.Store().Code(), std::string_view(kept_).substr(offset - keptStart_, available)));
}

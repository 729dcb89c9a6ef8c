/*
 * Changes Qt's plain-text editor in three places: Ctrl shortcuts follow the key's virtual key,
 * empty or non-text pastes are ignored, and copies carry plain text with line breaks.
 */
#include "ui/memo_widget.h"

#include "ui/virtual_keys.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QTextCursor>
#include <QTextDocumentFragment>

void MemoWidget::keyPressEvent(QKeyEvent* event)
{
    const bool latinLetter = event->key() >= Qt::Key_A && event->key() <= Qt::Key_Z;
    const unsigned key = VirtualKeyOf(*event);
    // When the key's own code is not A-Z but its virtual key is, a copy of the event carrying the
    // virtual key goes to the editor, and the copy's acceptance is passed back.
    if ((event->modifiers() & Qt::ControlModifier) && !latinLetter && key >= 'A' && key <= 'Z') {
        QKeyEvent latin(event->type(), static_cast<int>(key), event->modifiers(), event->nativeScanCode(),
                        event->nativeVirtualKey(), event->nativeModifiers(), event->text(), event->isAutoRepeat());
        QPlainTextEdit::keyPressEvent(&latin);
        event->setAccepted(latin.isAccepted());
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void MemoWidget::insertFromMimeData(const QMimeData* source)
{
    if (source == nullptr || !source->hasText() || source->text().isEmpty())
        return;
    QPlainTextEdit::insertFromMimeData(source);
}

QMimeData* MemoWidget::createMimeDataFromSelection() const
{
    auto* data = new QMimeData;
    QString text = textCursor().selection().toRawText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    data->setText(text);
    return data;
}

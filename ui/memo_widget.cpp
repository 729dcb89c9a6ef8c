#include "ui/memo_widget.h"

#include <QMimeData>
#include <QTextCursor>
#include <QTextDocumentFragment>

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

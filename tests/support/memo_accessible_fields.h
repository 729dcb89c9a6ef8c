#pragma once
// What the accessibility tests share: the text as shown worked out apart
// from the view, readable failure messages, and a MemoView beside the stock
// field it replaces, both holding the same text at the same size.

#include "ui/qt/memo/view.h"

#include "vcl/code_page.h"

#include <QAccessible>
#include <QApplication>
#include <QPlainTextEdit>

#include <string>
#include <string_view>
#include <utility>

namespace memo_accessibility {

// The bytes as the text area shows them, worked out apart from the view.
inline QString Shown(std::string_view bytes)
{
    const std::u16string units = Utf8CodePage().Decode(bytes, LineBreaks::Paragraphs);
    return QString::fromUtf16(units.data(), qsizetype(units.size()));
}

// Readable in a failure message: controls and surrogates as \uXXXX.
inline std::string Printable(const QString& text)
{
    std::string out;
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || c.isSurrogate())
            out += QString::asprintf("\\u%04X", c.unicode()).toStdString();
        else
            out += QString(c).toStdString();
    }
    return out;
}

inline std::string Describe(int start, int end, const QString& text)
{
    return "[" + std::to_string(start) + "," + std::to_string(end) + "] '" + Printable(text) + "'";
}

inline void LookLikeTheTextArea(QAbstractScrollArea& area)
{
    area.setFrameStyle(QFrame::Panel | QFrame::Sunken);
    area.setLineWidth(2);
    area.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area.resize(220, 160);
    area.show();
}

// A MemoView and the stock field holding the same text at the same size.
struct Fields {
    explicit Fields(std::string bytes) : view(Utf8CodePage())
    {
        LookLikeTheTextArea(view);
        LookLikeTheTextArea(stock);
        stock.setLineWrapMode(QPlainTextEdit::WidgetWidth);
        stock.setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        stock.setPlainText(Shown(bytes));
        view.SetText(std::move(bytes));
        QApplication::processEvents();
    }
    QAccessibleTextInterface* Ours() { return QAccessible::queryAccessibleInterface(&view)->textInterface(); }
    QAccessibleTextInterface* Theirs() { return QAccessible::queryAccessibleInterface(&stock)->textInterface(); }
    QAccessibleEditableTextInterface* OursEditable()
    {
        return QAccessible::queryAccessibleInterface(&view)->editableTextInterface();
    }
    QAccessibleEditableTextInterface* TheirsEditable()
    {
        return QAccessible::queryAccessibleInterface(&stock)->editableTextInterface();
    }

    MemoView view;
    QPlainTextEdit stock;
};

} // namespace memo_accessibility

#include "ui/memo.h"

#include "vcl/qt_bridge.h"

#include <QPalette>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextOption>

#include <cstring>

namespace {

QPlainTextEdit* Edit(const TMemo* memo)
{
    return static_cast<QPlainTextEdit*>(memo->Handle());
}

// The widget holds a paragraph separator where the text holds CR LF.
QString ToWidgetText(const std::string& bytes)
{
    QString text = QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
    text.replace(QStringLiteral("\r\n"), QString(QChar::ParagraphSeparator));
    return text;
}

std::string FromWidgetText(QString text)
{
    text.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
    text.replace(QChar::LineSeparator, QStringLiteral("\r\n"));
    return text.toStdString();
}

Qt::Alignment ToQtAlignment(TAlignment alignment)
{
    switch (alignment) {
    case taRightJustify: return Qt::AlignRight;
    case taCenter: return Qt::AlignHCenter;
    default: return Qt::AlignLeft;
    }
}

} // namespace

TMemo::TMemo(TComponent* AOwner) : TWinControl(AOwner, new QPlainTextEdit)
{
    QPlainTextEdit* edit = Edit(this);
    edit->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    edit->setTabChangesFocus(true);
    edit->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    edit->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    SetColor(clWindow);
}

std::size_t TMemo::GetTextLen() const
{
    return GetText().size();
}

std::string TMemo::GetText() const
{
    return FromWidgetText(Edit(this)->document()->toRawText());
}

bool TMemo::SetTextBuf(const char* text)
{
    Edit(this)->setPlainText(ToWidgetText(std::string(text, std::strlen(text))));
    return true;
}

void TMemo::ClearText()
{
    Edit(this)->clear();
}

void TMemo::BeginUpdate()
{
    if (updateCount_++ == 0)
        Edit(this)->setUpdatesEnabled(false);
}

void TMemo::EndUpdate()
{
    if (updateCount_ > 0 && --updateCount_ == 0) {
        Edit(this)->setUpdatesEnabled(true);
        Edit(this)->viewport()->update();
    }
}

void TMemo::SetLines(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    SetTextBuf(text.c_str());
}

void TMemo::SetAlignment(TAlignment value)
{
    if (value == alignment_)
        return;
    alignment_ = value;
    QPlainTextEdit* edit = Edit(this);
    QTextOption option = edit->document()->defaultTextOption();
    option.setAlignment(ToQtAlignment(alignment_));
    edit->document()->setDefaultTextOption(option);
    // The text area is rebuilt by an alignment change: caret, selection,
    // scroll position and undo history start afresh.
    edit->setPlainText(edit->document()->toRawText());
}

void TMemo::SetScrollBars(TScrollStyle value)
{
    if (value == scrollBars_)
        return;
    scrollBars_ = value;
    const bool vertical = value == ssVertical || value == ssBoth;
    Edit(this)->setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
}

void TMemo::SetWantTabs(bool value)
{
    if (value == wantTabs_)
        return;
    wantTabs_ = value;
    Edit(this)->setTabChangesFocus(!wantTabs_);
}

void TMemo::SetWordWrap(bool value)
{
    if (value == wordWrap_)
        return;
    wordWrap_ = value;
    Edit(this)->setLineWrapMode(wordWrap_ ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
}

bool TMemo::HasFocus() const
{
    return Edit(this)->hasFocus();
}

void TMemo::SetFocus()
{
    Edit(this)->setFocus(Qt::OtherFocusReason);
}

void TMemo::FontChanged()
{
    TWinControl::FontChanged();
}

void TMemo::ColorChanged()
{
    QPlainTextEdit* edit = Edit(this);
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Base, ToQColor(Color()));
    edit->setPalette(palette);
}

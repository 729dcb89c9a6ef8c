#include "ui/memo.h"

#include "ui/memo_widget.h"
#include "vcl/code_page.h"
#include "vcl/qt_bridge.h"

#include <QEvent>
#include <QPalette>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextOption>

#include <cstring>

namespace {

QPlainTextEdit* Edit(const TMemo* memo)
{
    return static_cast<QPlainTextEdit*>(memo->Handle());
}

QString ToWidgetText(std::string_view bytes)
{
    const CodePage& codePage = SystemCodePage();
    QString text(static_cast<qsizetype>(codePage.DecodedLength(bytes, LineBreaks::Paragraphs)), Qt::Uninitialized);
    codePage.Decode(bytes, reinterpret_cast<char16_t*>(text.data()), LineBreaks::Paragraphs);
    return text;
}

std::u16string_view View(const QString& text)
{
    return {reinterpret_cast<const char16_t*>(text.constData()), static_cast<std::size_t>(text.size())};
}

Qt::Alignment ToQtAlignment(TAlignment alignment)
{
    switch (alignment) {
    case taRightJustify: return Qt::AlignRight;
    case taCenter: return Qt::AlignHCenter;
    default: return Qt::AlignLeft;
    }
}

// The text area's colours are worked out again whenever the palette it
// inherits changes (the desktop's colours changed).
class PaletteWatcher : public QObject {
public:
    PaletteWatcher(QWidget* widget, std::function<void()> apply) : QObject(widget), apply_(std::move(apply))
    {
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::PaletteChange)
            apply_();
        return false;
    }

private:
    std::function<void()> apply_;
};

} // namespace

TMemo::TMemo(TComponent* AOwner) : TWinControl(AOwner, new MemoWidget)
{
    QPlainTextEdit* edit = Edit(this);
    edit->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    edit->setLineWidth(2);
    edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    edit->setTabChangesFocus(true);
    edit->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    edit->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    edit->setFocusPolicy(Qt::StrongFocus);
    new PaletteWatcher(edit, [this] { ApplyPalette(); });
    SetColor(clWindow);
}

std::size_t TMemo::GetTextLen() const
{
    const QString raw = Edit(this)->document()->toRawText();
    return SystemCodePage().EncodedLength(View(raw), LineBreaks::Paragraphs);
}

std::string TMemo::GetText() const
{
    const QString raw = Edit(this)->document()->toRawText();
    return SystemCodePage().Encode(View(raw), LineBreaks::Paragraphs);
}

bool TMemo::SetTextBuf(const char* text)
{
    const std::size_t length = std::strlen(text);
    if (length > capacity_)
        return false;
    // Replacing the whole text also puts the caret at the start, shows the
    // first line and empties the undo history.
    Edit(this)->setPlainText(ToWidgetText(std::string_view(text, length)));
    return true;
}

void TMemo::ClearText()
{
    Edit(this)->clear();
}

void TMemo::BeginUpdate()
{
    if (updateCount_++ == 0)
        Edit(this)->viewport()->setUpdatesEnabled(false);
}

void TMemo::EndUpdate()
{
    if (updateCount_ > 0 && --updateCount_ == 0) {
        Edit(this)->viewport()->setUpdatesEnabled(true);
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

void TMemo::ResetView()
{
    QPlainTextEdit* edit = Edit(this);
    QTextCursor start(edit->document());
    edit->setTextCursor(start);
    edit->verticalScrollBar()->setValue(0);
    edit->document()->clearUndoRedoStacks();
}

void TMemo::SetAlignment(TAlignment value)
{
    if (value == alignment_)
        return;
    alignment_ = value;
    QTextDocument* document = Edit(this)->document();
    QTextOption option = document->defaultTextOption();
    option.setAlignment(ToQtAlignment(alignment_));
    document->setDefaultTextOption(option);
    ResetView();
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
    Edit(this)->setFont(ToQFont(Font()));
    ApplyPalette();
}

void TMemo::ColorChanged()
{
    ApplyPalette();
}

// Background and text in the memo's colours. The window colours are left to
// the desktop's palette, so they follow it. While the field has no focus the
// selection is drawn as plain text, so it is not seen.
void TMemo::ApplyPalette()
{
    if (applyingPalette_)
        return;
    applyingPalette_ = true;
    QPalette palette; // the application's, with no colour of its own
    if (Color() != clWindow)
        palette.setColor(QPalette::Base, ToQColor(Color()));
    if (Font().Color != clWindowText)
        palette.setColor(QPalette::Text, ToQColor(Font().Color));
    palette.setColor(QPalette::Inactive, QPalette::Highlight, palette.color(QPalette::Active, QPalette::Base));
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText, palette.color(QPalette::Active, QPalette::Text));
    Edit(this)->setPalette(palette);
    applyingPalette_ = false;
}

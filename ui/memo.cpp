#include "ui/memo.h"

#include "ui/memo_widget.h"
#include "vcl/code_page.h"
#include "vcl/qt_bridge.h"

#include <QEvent>
#include <QPalette>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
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

// A long text goes into the widget in pieces of about half a megabyte, so
// that the windows can paint between them. A piece ends after a line break
// where there is one, which keeps a CR LF pair and every multi-byte
// character whole; a longer line is cut in front of a byte below 0x80 other
// than LF, which starts a character in every code page we have.
constexpr std::size_t PieceSize = 512 * 1024;

std::size_t PieceEnd(std::string_view bytes, std::size_t start)
{
    if (bytes.size() - start <= PieceSize)
        return bytes.size();
    const std::size_t lineEnd = bytes.substr(start, PieceSize).rfind('\n');
    if (lineEnd != std::string_view::npos)
        return start + lineEnd + 1;
    for (std::size_t end = start + PieceSize; end < bytes.size(); ++end) {
        const auto byte = static_cast<unsigned char>(bytes[end]);
        if (byte < 0x80 && byte != '\n' && bytes[end - 1] != '\r')
            return end;
    }
    return bytes.size();
}

// Whether `bytes` go on at `offset` with `expected`; if so, moves past them.
bool SkipExpected(std::string_view bytes, std::size_t& offset, std::string_view expected)
{
    if (bytes.size() - offset < expected.size() || bytes.compare(offset, expected.size(), expected) != 0)
        return false;
    offset += expected.size();
    return true;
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
    return TextMaker()();
}

std::function<std::string()> TMemo::TextMaker() const
{
    // A QString is safe to read from another thread while nobody writes it;
    // this copy is the function's own.
    return [raw = Edit(this)->document()->toRawText()] {
        return SystemCodePage().Encode(View(raw), LineBreaks::Paragraphs);
    };
}

bool TMemo::SetTextBuf(const char* text)
{
    return SetText(std::string_view(text, std::strlen(text)));
}

bool TMemo::SetText(std::string_view bytes, const std::function<void(double)>& progress)
{
    if (bytes.size() > capacity_)
        return false;
    // As the widget's own replacement of the whole text does it: no undo
    // step for the pieces, then the caret at the start, the first line at
    // the top and an empty undo history.
    QTextDocument* document = Edit(this)->document();
    document->setUndoRedoEnabled(false);
    document->clear();
    // One edit for all the pieces: the widget lays the new lines out once,
    // at the end, not a growing long line again after every piece.
    QTextCursor end(document);
    end.beginEditBlock();
    bool lineLongerThanAPiece = false;
    for (std::size_t start = 0; start < bytes.size();) {
        const std::size_t stop = PieceEnd(bytes, start);
        end.insertText(ToWidgetText(bytes.substr(start, stop - start)));
        lineLongerThanAPiece = lineLongerThanAPiece || (stop < bytes.size() && bytes[stop - 1] != '\n');
        start = stop;
        if (progress)
            progress(static_cast<double>(start) / static_cast<double>(bytes.size()));
    }
    // Qt lays a line out in one go, which takes seconds for a line of
    // megabytes; whoever shows progress gets to say so first.
    if (lineLongerThanAPiece && progress)
        progress(-1);
    end.endEditBlock();
    document->setUndoRedoEnabled(true);
    ResetView();
    return true;
}

bool TMemo::TextEquals(std::string_view bytes) const
{
    const CodePage& codePage = SystemCodePage();
    const QTextDocument* document = Edit(this)->document();
    std::size_t offset = 0;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        if (block != document->begin() && !SkipExpected(bytes, offset, "\r\n"))
            return false;
        const QString line = block.text();
        if (!SkipExpected(bytes, offset, codePage.Encode(View(line), LineBreaks::Paragraphs)))
            return false;
    }
    return offset == bytes.size();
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

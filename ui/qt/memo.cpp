// TMemo on the Qt back end: the text area is a MemoView of our own.

#include "ui/memo.h"

#include "ui/qt/memo/view.h"
#include "vcl/code_page.h"
#include "vcl/qt/qt_bridge.h"

#include <QEvent>
#include <QPalette>
#include <QScrollBar>

#include <functional>

namespace {

MemoView* View(const TMemo* memo)
{
    return static_cast<MemoView*>(memo->Handle());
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

TMemo::TMemo(TComponent* AOwner) : TWinControl(AOwner, new MemoView(SystemCodePage()))
{
    MemoView* view = View(this);
    view->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    view->setLineWidth(2);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setFocusPolicy(Qt::StrongFocus);
    new PaletteWatcher(view, [this] { ApplyPalette(); });
    SetColor(clWindow);
}

std::size_t TMemo::GetTextLen() const
{
    return View(this)->Store().Size();
}

std::string TMemo::GetText() const
{
    return Snapshot().ToString();
}

TextSnapshot TMemo::Snapshot() const
{
    return View(this)->Store().Snapshot();
}

bool TMemo::PutText(const char* text, std::size_t length)
{
    return PutText(std::string(text, length), ChunkPlan{});
}

bool TMemo::PutText(std::string&& bytes, ChunkPlan&& plan)
{
    View(this)->SetText(std::move(bytes), std::move(plan));
    return true;
}

bool TMemo::TextEquals(std::string_view bytes) const
{
    const TextSnapshot snapshot = Snapshot();
    if (snapshot.Size() != bytes.size())
        return false;
    std::size_t offset = 0;
    for (const std::string_view piece : snapshot.Pieces()) {
        if (bytes.compare(offset, piece.size(), piece) != 0)
            return false;
        offset += piece.size();
    }
    return true;
}

void TMemo::SetRepainting(bool on)
{
    View(this)->viewport()->setUpdatesEnabled(on);
    if (on)
        View(this)->viewport()->update();
}

// As when the field is made anew: caret at the start, first line at the top,
// nothing to undo.
void TMemo::ResetView()
{
    MemoView* view = View(this);
    view->SetSelection(0, 0);
    view->ScrollToStart();
    view->ClearUndo();
}

void TMemo::SetAlignment(TAlignment value)
{
    if (value == alignment_)
        return;
    alignment_ = value;
    View(this)->SetAlignment(ToQtAlignment(alignment_));
    ResetView();
}

void TMemo::SetScrollBars(TScrollStyle value)
{
    if (value == scrollBars_)
        return;
    scrollBars_ = value;
    const bool vertical = value == ssVertical || value == ssBoth;
    View(this)->setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
}

void TMemo::SetWantTabs(bool value)
{
    if (value == wantTabs_)
        return;
    wantTabs_ = value;
    View(this)->SetTabTypesTab(wantTabs_);
}

void TMemo::SetWordWrap(bool value)
{
    if (value == wordWrap_)
        return;
    wordWrap_ = value;
    View(this)->SetWordWrap(wordWrap_);
}

bool TMemo::HasFocus() const
{
    return View(this)->hasFocus();
}

void TMemo::SetFocus()
{
    View(this)->setFocus(Qt::OtherFocusReason);
}

void TMemo::ShowFont()
{
    View(this)->setFont(ToQFont(Font()));
}

// Background and text in the memo's colours. The window colours are left to
// the desktop's palette, so they follow it. While the field has no focus the
// selection is drawn as plain text, so it is not seen.
void TMemo::PaintColors()
{
    QPalette palette; // the application's, with no colour of its own
    if (Color() != clWindow)
        palette.setColor(QPalette::Base, ToQColor(Color()));
    if (Font().Color != clWindowText)
        palette.setColor(QPalette::Text, ToQColor(Font().Color));
    palette.setColor(QPalette::Inactive, QPalette::Highlight, palette.color(QPalette::Active, QPalette::Base));
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText, palette.color(QPalette::Active, QPalette::Text));
    View(this)->setPalette(palette);
}

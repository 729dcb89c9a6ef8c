#include "vcl/form.h"

#include "vcl/application.h"
#include "vcl/form_native.h"
#include "vcl/menu.h"
#include "vcl/qt/qt_bridge.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QPalette>
#include <QScreen>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace {

// The top-level window of a form. Every close request (the close box, the
// window manager, Close) takes the form's close road here.
class FormWindow : public QMainWindow {
public:
    // The window has no menu bar until its form is given a menu: a bar made
    // here would only be thrown away for the menu's own.
    explicit FormWindow(TForm* form) : form_(form) { setCentralWidget(new QWidget(this)); }

protected:
    // The stored size is the outer size, frame included; once the window
    // manager has framed the window, the inner size is made to fit it.
    bool event(QEvent* event) override
    {
        const bool handled = QMainWindow::event(event);
        const QEvent::Type type = event->type();
        if (!framed_ && (type == QEvent::Move || type == QEvent::Resize || type == QEvent::Show) &&
            windowHandle() != nullptr && !windowHandle()->frameMargins().isNull()) {
            framed_ = true;
            if (windowState() == Qt::WindowNoState)
                form_->PlaceWindow();
        }
        return handled;
    }

    void closeEvent(QCloseEvent* event) override
    {
        // No close query is asked: there is no handler that could refuse.
        event->accept();
        if (Application().MainForm() == form_)
            Application().Terminate();
    }

private:
    TForm* form_;
    bool framed_ = false;
};

} // namespace

TForm::TForm(TComponent* AOwner) : TForm(AOwner, new FormWindow(this))
{
}

TForm::TForm(TComponent* AOwner, QMainWindow* window) : TWinControl(AOwner, window, window->centralWidget())
{
}

TForm::~TForm()
{
    // The components go while the window they live in still exists.
    DestroyComponents();
}

QMainWindow* TForm::Window() const
{
    return static_cast<QMainWindow*>(Handle());
}

void ShowFormCaption(TForm& form)
{
    form.Window()->setWindowTitle(ToQString(form.Caption()));
}

// A form without a menu keeps its window's menu bar as it is (none, until a
// menu is given). The bar belongs inside the window, never in a desktop-wide
// menu.
void ShowFormMenu(TForm& form)
{
    if (form.Menu() == nullptr)
        return;
    QMenuBar* bar = form.Menu()->MenuBar();
    bar->setNativeMenuBar(false);
    form.Window()->setMenuBar(bar);
}

void TForm::PlaceWindow()
{
    const QWindow* handle = Window()->windowHandle();
    const QMargins frame = handle != nullptr ? handle->frameMargins() : QMargins();
    Window()->move(Left(), Top());
    Window()->resize(std::max(Width() - frame.left() - frame.right(), 1),
                     std::max(Height() - frame.top() - frame.bottom(), 1));
}

void TForm::ColorChanged()
{
    QWidget* client = Window()->centralWidget();
    QPalette palette = client->palette();
    palette.setColor(QPalette::Window, ToQColor(Color()));
    client->setPalette(palette);
    client->setAutoFillBackground(true);
    TWinControl::ColorChanged();
}

int ScreenPixelsPerInch()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? static_cast<int>(std::lround(screen->logicalDotsPerInch())) : 96;
}

int MeasuredTextHeight(const TFont& font)
{
    return QFontMetrics(ToQFont(font)).height();
}

bool TakesFocus(const TControl& control)
{
    return (control.Handle()->focusPolicy() & Qt::TabFocus) != 0;
}

void TForm::ShowAs(TWindowState state)
{
    WindowState = state;
    if (state == wsMaximized)
        Window()->showMaximized();
    else
        Window()->show();
    Window()->activateWindow();
    // The form names no active control: the first one in keyboard order
    // gets the focus.
    if (TControl* first = FirstFocusableControl())
        first->Handle()->setFocus(Qt::ActiveWindowFocusReason);
}

void TForm::ShowMinimizedInactive()
{
    WindowState = wsMinimized;
    Window()->setAttribute(Qt::WA_ShowWithoutActivating);
    Window()->showMinimized();
}

void TForm::Close()
{
    Window()->close();
}

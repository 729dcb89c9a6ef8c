#include "vcl/form.h"

#include "vcl/application.h"
#include "vcl/form_builder.h"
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
#include <vector>

namespace {

// The top-level window of a form. Every close request (the close box, the
// window manager, Close) takes the form's close road here.
class FormWindow : public QMainWindow {
public:
    explicit FormWindow(TForm* form) : form_(form)
    {
        setCentralWidget(new QWidget(this));
        // The menu bar belongs inside the window, never in a desktop-wide menu.
        menuBar()->setNativeMenuBar(false);
    }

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

void TForm::SetCaption(const std::string& caption)
{
    if (caption == caption_)
        return;
    caption_ = caption;
    Window()->setWindowTitle(ToQString(caption_));
}

void TForm::SetMenu(TMenu* menu)
{
    if (menu == menu_)
        return;
    menu_ = menu;
    if (menu_ != nullptr) {
        QMenuBar* bar = menu_->MenuBar();
        bar->setNativeMenuBar(false);
        Window()->setMenuBar(bar);
    }
}

void TForm::ApplyBounds()
{
    PlaceWindow();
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

namespace {

int ScreenPixelsPerInch()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? static_cast<int>(std::lround(screen->logicalDotsPerInch())) : 96;
}

int ScaledValue(int value, int numerator, int denominator)
{
    return static_cast<int>(std::lround(static_cast<double>(value) * numerator / denominator));
}

// Every control inside `container` (and inside those) scaled by
// numerator / denominator: edges directly, sizes as the difference of the
// scaled edges.
void ScaleControls(TWinControl& container, int numerator, int denominator)
{
    for (int i = 0; i < container.ControlCount(); ++i) {
        TControl* control = container.Controls(i);
        const int left = ScaledValue(control->Left(), numerator, denominator);
        const int top = ScaledValue(control->Top(), numerator, denominator);
        const int right = ScaledValue(control->Left() + control->Width(), numerator, denominator);
        const int bottom = ScaledValue(control->Top() + control->Height(), numerator, denominator);
        control->SetBounds(left, top, right - left, bottom - top);
        if (auto* inner = dynamic_cast<TWinControl*>(control))
            ScaleControls(*inner, numerator, denominator);
    }
}

} // namespace

void TForm::Loaded()
{
    TWinControl::Loaded();
    if (Scaled)
        ScaleForScreenDensity(ScreenPixelsPerInch());
}

void TForm::ScaleForScreenDensity(int pixelsPerInch)
{
    if (pixelsPerInch == PixelsPerInch || PixelsPerInch <= 0 || TextHeight <= 0)
        return;
    TFont font = Font();
    font.Height = ScaledValue(font.Height, pixelsPerInch, PixelsPerInch);
    SetFont(font);
    const int measured = QFontMetrics(ToQFont(font)).height();
    if (measured != TextHeight)
        ScaleControls(*this, measured, TextHeight);
    PixelsPerInch = pixelsPerInch;
    AlignControls();
}

void TForm::ReadDefinitionAndCreate()
{
    ReadFormDefinition(*this);
    CallEvent(OnCreate, this);
}

namespace {

// The control with the lowest TabOrder among a container's children that
// takes the focus, searching each child container in its own order.
TControl* FirstFocusableIn(const TWinControl& container)
{
    std::vector<TControl*> ordered;
    for (int i = 0; i < container.ControlCount(); ++i)
        ordered.push_back(container.Controls(i));
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const TControl* a, const TControl* b) { return a->TabOrder < b->TabOrder; });
    for (TControl* control : ordered) {
        if (!control->Enabled() || !control->Visible() || control->Handle() == nullptr)
            continue;
        if (control->Handle()->focusPolicy() & Qt::TabFocus)
            return control;
        if (auto* inner = dynamic_cast<const TWinControl*>(control))
            if (TControl* found = FirstFocusableIn(*inner))
                return found;
    }
    return nullptr;
}

} // namespace

TControl* TForm::FirstFocusableControl() const
{
    return FirstFocusableIn(*this);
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

#include "vcl/form.h"

#include "vcl/application.h"
#include "vcl/form_builder.h"
#include "vcl/menu.h"
#include "vcl/qt_bridge.h"

#include <QCloseEvent>
#include <QMainWindow>
#include <QMenuBar>
#include <QPalette>

#include <algorithm>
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
    void closeEvent(QCloseEvent* event) override
    {
        // No close query is asked: there is no handler that could refuse.
        event->accept();
        if (Application().MainForm() == form_)
            Application().Terminate();
    }

private:
    TForm* form_;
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
    Window()->move(Left(), Top());
    Window()->resize(Width(), Height());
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

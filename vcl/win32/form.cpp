#include "vcl/form.h"

#include "vcl/application.h"
#include "vcl/exceptions.h"
#include "vcl/form_builder.h"
#include "vcl/menu.h"
#include "vcl/win32/form_window.h"
#include "vcl/win32/gdi_bridge.h"
#include "vcl/win32/wide_text.h"
#include "vcl/win32/window_messages.h"

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <vector>

// Handle() is the client window; the frame, Window(), is its parent once made.
TForm::TForm(TComponent* AOwner) : TForm(AOwner, nullptr)
{
}

TForm::TForm(TComponent* AOwner, HWND) : TWinControl(AOwner, CreateFormClient(*this))
{
}

TForm::~TForm()
{
    // The components go while the window they live in still exists.
    DestroyComponents();
    const HWND frame = GetParent(Handle());
    if (frame != nullptr && frame != ParkingWindow())
        DestroyWindow(frame);
}

HWND TForm::Window() const
{
    const HWND parent = GetParent(Handle());
    if (parent != ParkingWindow())
        return parent;
    // The class name is known only once construction is over: the frame is
    // made on first use.
    const HWND frame = CreateFormFrame(const_cast<TForm&>(*this), Handle());
    if (frame == nullptr)
        throw EInvalidOperation("Cannot create the window of " + ClassName());
    return frame;
}

void TForm::SetCaption(const std::string& caption)
{
    if (caption == caption_)
        return;
    caption_ = caption;
    SetWindowTextW(Window(), ToWide(caption_).c_str());
}

void TForm::SetMenu(TMenu* menu)
{
    if (menu == menu_)
        return;
    menu_ = menu;
    ::SetMenu(Window(), menu_ != nullptr ? menu_->MenuBar() : nullptr);
    DrawMenuBar(Window());
}

void TForm::ApplyBounds()
{
    PlaceWindow();
}

void TForm::PlaceWindow()
{
    // A window's rectangle on Windows is its outer one, frame included.
    SetWindowPos(Window(), nullptr, Left(), Top(), std::max(Width(), 1), std::max(Height(), 1),
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

void TForm::ColorChanged()
{
    InvalidateRect(Handle(), nullptr, TRUE);
    TWinControl::ColorChanged();
}

namespace {

int ScreenPixelsPerInch()
{
    const HDC screen = GetDC(nullptr);
    const int pixelsPerInch = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return pixelsPerInch > 0 ? pixelsPerInch : 96;
}

// The height of a font's character cell, as the stored TextHeight measures it.
int MeasuredTextHeight(const TFont& font)
{
    const HDC screen = GetDC(nullptr);
    const HFONT handle = CreateFontOf(font);
    const HGDIOBJ old = SelectObject(screen, handle);
    TEXTMETRICW metrics{};
    GetTextMetricsW(screen, &metrics);
    SelectObject(screen, old);
    DeleteObject(handle);
    ReleaseDC(nullptr, screen);
    return metrics.tmHeight;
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
    // At the stored 96 pixels per inch (the usual screen) this changes nothing.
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
    const int measured = MeasuredTextHeight(font);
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

bool IsTabStop(HWND window)
{
    return (GetWindowLongPtrW(window, GWL_STYLE) & WS_TABSTOP) != 0 && IsWindowEnabled(window);
}

// A control takes the focus when its window is a tab stop, or, for a control
// made of several windows (a frame around the system's edit box), when one
// of the windows inside it is; its window hands the focus on.
bool TakesFocus(const TControl& control)
{
    if (IsTabStop(control.Handle()))
        return true;
    const auto* container = dynamic_cast<const TWinControl*>(&control);
    if (container != nullptr && container->ControlCount() > 0)
        return false;
    for (HWND inner = GetWindow(control.Handle(), GW_CHILD); inner != nullptr; inner = GetWindow(inner, GW_HWNDNEXT))
        if (IsTabStop(inner))
            return true;
    return false;
}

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
        if (TakesFocus(*control))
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
    const HWND frame = Window();
    ShowWindow(frame, state == wsMaximized ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL);
    SetForegroundWindow(frame);
    // The form names no active control: the first one in keyboard order
    // gets the focus.
    if (TControl* first = FirstFocusableControl())
        SetFocus(first->Handle());
    UpdateWindow(frame);
}

void TForm::ShowMinimizedInactive()
{
    WindowState = wsMinimized;
    ShowWindow(Window(), SW_SHOWMINNOACTIVE);
}

void TForm::Close()
{
    SendMessageW(Window(), WM_CLOSE, 0, 0);
}

#include "vcl/form.h"

#include "vcl/application.h"
#include "vcl/exceptions.h"
#include "vcl/form_native.h"
#include "vcl/menu.h"
#include "vcl/win32/application_window.h"
#include "vcl/win32/form_window.h"
#include "vcl/win32/gdi_bridge.h"
#include "vcl/win32/wide_text.h"
#include "vcl/win32/window_messages.h"

#include <windows.h>

#include <algorithm>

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

void ShowFormCaption(TForm& form)
{
    SetWindowTextW(form.Window(), ToWide(form.Caption()).c_str());
}

void ShowFormMenu(TForm& form)
{
    ::SetMenu(form.Window(), form.Menu() != nullptr ? form.Menu()->MenuBar() : nullptr);
    DrawMenuBar(form.Window());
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

namespace {

bool IsTabStop(HWND window)
{
    return (GetWindowLongPtrW(window, GWL_STYLE) & WS_TABSTOP) != 0 && IsWindowEnabled(window);
}

} // namespace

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

void TForm::ShowAs(TWindowState state)
{
    WindowState = state;
    const HWND frame = Window();
    ShowWindow(frame, state == wsMaximized ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL);
    ShowApplicationEntry();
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
    // Only the task-bar entry is shown; restoring it shows the window.
    Window();
    MinimizeApplication(false);
}

void TForm::Close()
{
    SendMessageW(Window(), WM_CLOSE, 0, 0);
}

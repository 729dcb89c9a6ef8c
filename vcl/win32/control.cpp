/*
 * Carries out the shared control layer's requests on Win32 windows: moving, enabling, showing,
 * reparenting, repainting and setting fonts. Each window's current GDI font is kept as a window
 * property, so that it can be deleted when it is replaced or when the window is destroyed. A
 * container's client window is subclassed so that its children's notifications are reflected back
 * to them and each resize re-aligns the container's controls.
 */
#include "vcl/control.h"

#include "vcl/control_native.h"
#include "vcl/win32/gdi_bridge.h"
#include "vcl/win32/window_messages.h"

#include <windows.h>
#include <commctrl.h>

namespace {

// The GDI font a control's window was last given; the control deletes it.
const wchar_t* const FontProperty = L"ListokFont";

void ReplaceWindowFont(HWND window, HFONT font)
{
    // The old font is read before the new one is set and deleted only after, so the window never
    // holds a deleted font.
    const auto old = static_cast<HFONT>(GetPropW(window, FontProperty));
    SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    // A null font, as on destroy, leaves no property behind.
    if (font != nullptr)
        SetPropW(window, FontProperty, font);
    else
        RemovePropW(window, FontProperty);
    if (old != nullptr)
        DeleteObject(old);
}

// Watches a container's client window as Qt's event filters would: its
// children's notifications go back to them, and a new size re-aligns them.
LRESULT CALLBACK ContainerSubclass(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                   DWORD_PTR data)
{
    LRESULT result = 0;
    if (ReflectToChild(message, wParam, lParam, result))
        return result;
    result = DefSubclassProc(window, message, wParam, lParam);
    if (message == WM_SIZE) {
        // The data is the container given to WatchClientSize, so that container must outlive the
        // watch.
        auto* control = reinterpret_cast<TWinControl*>(data);
        CallGuarded([control] {
            control->AlignControls();
            return LRESULT{0};
        });
    } else if (message == WM_NCDESTROY) {
        // The subclass is removed on the window's last message, so it never outlives its window.
        RemoveWindowSubclass(window, ContainerSubclass, 1);
    }
    return result;
}

} // namespace

TControl::TControl(TComponent* AOwner, HWND widget) : TComponent(AOwner), widget_(widget)
{
}

void DestroyNativeControl(HWND widget)
{
    if (widget != nullptr && IsWindow(widget)) {
        // The font goes first, so it is deleted while the window still holds its property.
        ReplaceWindowFont(widget, nullptr);
        DestroyWindow(widget);
    }
}

void MoveNativeControl(HWND widget, int left, int top, int width, int height)
{
    MoveWindow(widget, left, top, width, height, TRUE);
}

void EnableNativeControl(HWND widget, bool enabled)
{
    EnableWindow(widget, enabled);
}

void ShowNativeControl(HWND widget, bool visible)
{
    // SW_SHOWNA shows the control without activating it.
    ShowWindow(widget, visible ? SW_SHOWNA : SW_HIDE);
}

// A child window needs a parent: one that leaves its container is parked.
void PlaceNativeControlIn(HWND widget, HWND client)
{
    ::SetParent(widget, client != nullptr ? client : ParkingWindow());
}

void ApplyNativeFont(HWND widget, const TFont& font)
{
    ReplaceWindowFont(widget, CreateFontOf(font));
}

void RepaintNativeControl(HWND widget)
{
    InvalidateRect(widget, nullptr, TRUE);
}

void WatchClientSize(HWND client, TWinControl& container)
{
    SetWindowSubclass(client, ContainerSubclass, 1, reinterpret_cast<DWORD_PTR>(&container));
}

void StopWatchingClientSize(HWND client)
{
    if (client != nullptr && IsWindow(client))
        RemoveWindowSubclass(client, ContainerSubclass, 1);
}

bool ClientAreaSize(HWND client, int& width, int& height)
{
    RECT area{};
    if (!GetClientRect(client, &area))
        return false;
    width = area.right - area.left;
    height = area.bottom - area.top;
    return true;
}

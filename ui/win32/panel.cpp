/*
 * Gives TPanel a window of its own registered class. The TPanel travels as the creation parameter,
 * is stored in the window's user data at WM_NCCREATE and is read back whenever the window paints.
 * Painting fills the client area with the panel's colour and draws a one-pixel raised bevel, both
 * for WM_PAINT and for WM_PRINTCLIENT requests from the child buttons. The window starts at zero
 * size as a child of ParkingWindow(), and a failure to register or create it throws.
 */
#include "ui/panel.h"
#include "vcl/win32/gdi_bridge.h"
#include "vcl/win32/window_messages.h"

#include <windows.h>

#include <stdexcept>
#include <string>

namespace {

const wchar_t* const PanelClass = L"ListokPanel";

void FillLine(HDC dc, int left, int top, int right, int bottom, TColor color)
{
    const RECT line{left, top, right, bottom};
    // One brush per line, deleted right after use, so nothing is held between paints.
    HBRUSH brush = CreateSolidBrush(ToColorRef(color));
    FillRect(dc, &line, brush);
    DeleteObject(brush);
}

// The face colour inside a raised bevel one pixel wide.
void PaintPanel(HWND window, HDC dc, const TPanel& panel)
{
    RECT area;
    GetClientRect(window, &area);
    const int right = area.right;
    const int bottom = area.bottom;
    // The fill comes first and the edges go over it: highlight on top and left, then shadow on
    // bottom and right, so the top-right and bottom-left corner pixels end in the shadow colour.
    FillLine(dc, 0, 0, right, bottom, panel.Color());
    FillLine(dc, 0, 0, right, 1, clBtnHighlight);
    FillLine(dc, 0, 0, 1, bottom, clBtnHighlight);
    FillLine(dc, 0, bottom - 1, right, bottom, clBtnShadow);
    FillLine(dc, right - 1, 0, right, bottom, clBtnShadow);
}

LRESULT CALLBACK PanelProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        const auto* creation = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        // Storing the pointer here lets this message and every later one find the panel; messages
        // that arrive before it read null and go straight to DefWindowProcW.
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(creation->lpCreateParams));
    }
    const auto* panel = reinterpret_cast<const TPanel*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    switch (message) {
    case WM_ERASEBKGND:
        return 1; // the paint covers every pixel
    case WM_PAINT:
        if (panel != nullptr)
            return CallGuarded([&] {
                PAINTSTRUCT paint;
                HDC dc = BeginPaint(window, &paint);
                PaintPanel(window, dc, *panel);
                EndPaint(window, &paint);
                return LRESULT{0};
            });
        break;
    case WM_PRINTCLIENT:
        // The flat buttons ask for what lies under them.
        if (panel != nullptr && (lParam & PRF_CLIENT) != 0)
            return CallGuarded([&] {
                // wParam is the device context the asking child wants the panel drawn into.
                PaintPanel(window, reinterpret_cast<HDC>(wParam), *panel);
                return LRESULT{0};
            });
        break;
    case WM_SIZE:
        // The bevel moves with the edges, and the buttons show it.
        RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
        break;
    default:
        break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

HWND CreatePanelWindow(const TPanel* panel)
{
    // Registered once, for the first panel; the static keeps the outcome, so after a failed
    // registration every later panel throws too.
    static const bool registered = [] {
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof(windowClass);
        windowClass.lpfnWndProc = PanelProcedure;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
        windowClass.lpszClassName = PanelClass;
        return RegisterClassExW(&windowClass) != 0;
    }();
    // The panel pointer arrives as lpCreateParams in the procedure's WM_NCCREATE.
    HWND window = registered ? CreateWindowExW(0, PanelClass, L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 0,
                                               0, ParkingWindow(), nullptr, GetModuleHandleW(nullptr),
                                               const_cast<TPanel*>(panel))
                             : nullptr;
    if (window == nullptr)
        throw std::runtime_error("Cannot create the toolbar's window (error " + std::to_string(GetLastError()) + ")");
    return window;
}

} // namespace

// The window is made before the TWinControl base is built, with `this` as its creation parameter;
// the procedure reads the panel only when painting.
TPanel::TPanel(TComponent* AOwner) : TWinControl(AOwner, CreatePanelWindow(this))
{
}

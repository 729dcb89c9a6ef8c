#include "vcl/win32/window_messages.h"

#include "vcl/application.h"

#include <windows.h>

#include <vector>

namespace {

const wchar_t* const NotificationsProperty = L"ListokWantsNotifications";

// The child window a notification comes from, or null when the message is
// not one that is reflected (a menu's WM_COMMAND, a menu's WM_DRAWITEM).
HWND SenderOf(UINT message, WPARAM, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND:
    case WM_HSCROLL:
    case WM_VSCROLL:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORLISTBOX:
        return reinterpret_cast<HWND>(lParam);
    case WM_DRAWITEM: {
        const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        return item->CtlType == ODT_MENU ? nullptr : item->hwndItem;
    }
    case WM_NOTIFY:
        return reinterpret_cast<const NMHDR*>(lParam)->hwndFrom;
    default:
        return nullptr;
    }
}

std::vector<FormMessageHandler>& FormHandlers()
{
    static std::vector<FormMessageHandler> handlers;
    return handlers;
}

LRESULT CALLBACK ParkingProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    if (ReflectToChild(message, wParam, lParam, result))
        return result;
    return DefWindowProcW(window, message, wParam, lParam);
}

} // namespace

void WantNotifications(HWND control)
{
    SetPropW(control, NotificationsProperty, reinterpret_cast<HANDLE>(1));
}

bool ReflectToChild(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    const HWND child = SenderOf(message, wParam, lParam);
    if (child == nullptr || !IsWindow(child) || GetPropW(child, NotificationsProperty) == nullptr)
        return false;
    result = SendMessageW(child, ReflectedMessage(message), wParam, lParam);
    // A control that left its colour to the system answers 0: the container
    // then answers as DefWindowProc would.
    return result != 0 || (message != WM_CTLCOLOREDIT && message != WM_CTLCOLORSTATIC &&
                           message != WM_CTLCOLORBTN && message != WM_CTLCOLORLISTBOX);
}

void AddFormMessageHandler(FormMessageHandler handler)
{
    FormHandlers().push_back(std::move(handler));
}

bool RunFormMessageHandlers(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    for (const auto& handler : FormHandlers())
        if (handler(window, message, wParam, lParam, result))
            return true;
    return false;
}

HWND ParkingWindow()
{
    static const HWND parking = [] {
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = ParkingProcedure;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = L"ListokParking";
        RegisterClassExW(&windowClass);
        return CreateWindowExW(WS_EX_TOOLWINDOW, L"ListokParking", L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                               GetModuleHandleW(nullptr), nullptr);
    }();
    return parking;
}

LRESULT CallGuarded(const std::function<LRESULT()>& code, LRESULT failed)
{
    try {
        return code();
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        // Without an application object (a test of one control) there is
        // no error box; the error is dropped rather than crossing the system.
        try {
            Application().HandleException(error);
        } catch (...) {
        }
        return failed;
    }
}

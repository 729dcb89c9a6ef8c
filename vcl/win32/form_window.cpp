/*
 * Gives each form two windows and routes their messages. The client window is made first, inside
 * the parking window, and holds the form's pointer in GWLP_USERDATA. The frame is made later, in a
 * window class named after the form's class. The form's pointer travels to the frame as the
 * creation parameter, and the frame stores it at WM_NCCREATE. The frame's messages go first to the
 * form's registered handlers, then to FrameMessage, which sizes the client and keeps the focus
 * across activation. Both classes are registered only once per name.
 */
#include "vcl/form.h"

#include "vcl/application.h"
#include "vcl/win32/application_window.h"
#include "vcl/win32/form_window.h"
#include "vcl/win32/gdi_bridge.h"
#include "vcl/win32/wide_text.h"
#include "vcl/win32/window_messages.h"

#include <windows.h>

namespace {

// One class name shared by every form's client window, so it is registered once for all of them.
const wchar_t* const ClientClass = L"ListokFormClient";
// The control that had the focus when the frame was last deactivated.
const wchar_t* const FocusProperty = L"ListokFocus";

// Null until the pointer is stored: for the frame until WM_NCCREATE, and for the client until
// CreateFormClient sets it after CreateWindowExW returns.
TForm* FormOf(HWND window)
{
    return reinterpret_cast<TForm*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

// Activation gives the focus back to the control that had it, or to the
// first one in keyboard order, never to the frame itself.
void RestoreFocus(HWND frame, TForm& form)
{
    auto saved = static_cast<HWND>(GetPropW(frame, FocusProperty));
    // The saved handle may have been destroyed, moved out of the frame or disabled since
    // deactivation, and IsWindow keeps a stale handle from being used.
    if (saved != nullptr && IsWindow(saved) && IsChild(frame, saved) && IsWindowEnabled(saved)) {
        SetFocus(saved);
        return;
    }
    if (TControl* first = form.FirstFocusableControl())
        SetFocus(first->Handle());
}

LRESULT FrameMessage(HWND frame, TForm& form, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SIZE:
        // The low and high words are the frame's new client width and height, so an 800 by 600
        // client area puts the client window at 0,0 with size 800 by 600.
        MoveWindow(form.ClientWidget(), 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
        return 0;
    case WM_ACTIVATE:
        if (LOWORD(wParam) == WA_INACTIVE) {
            const HWND focus = GetFocus();
            // Only a focus inside this frame is remembered; otherwise the property is cleared so
            // that an older control is not brought back.
            SetPropW(frame, FocusProperty, IsChild(frame, focus) ? focus : nullptr);
        } else if (HIWORD(wParam) == 0) {
            RestoreFocus(frame, form);
        }
        return 0;
    case WM_SETFOCUS:
        // The frame itself takes no keys: its control gets the focus.
        RestoreFocus(frame, form);
        return 0;
    case WM_SYSCOMMAND:
        // The main window is minimised with the application, to its one
        // task-bar entry.
        if ((wParam & 0xFFF0) == SC_MINIMIZE && Application().MainForm() == &form) {
            MinimizeApplication();
            return 0;
        }
        return DefWindowProcW(frame, message, wParam, lParam);
    case WM_CLOSE:
        // No close query is asked: there is no handler that could refuse.
        ShowWindow(frame, SW_HIDE);
        if (Application().MainForm() == &form)
            Application().Terminate();
        return 0;
    default:
        return DefWindowProcW(frame, message, wParam, lParam);
    }
}

LRESULT CALLBACK FrameProcedure(HWND frame, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        // lpCreateParams is the &form that CreateFormFrame passes. Any message arriving before
        // this one finds no form and goes to DefWindowProcW.
        SetWindowLongPtrW(frame, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    TForm* form = FormOf(frame);
    if (form == nullptr)
        return DefWindowProcW(frame, message, wParam, lParam);
    return CallGuarded([&] {
        LRESULT result = 0;
        // When a registered handler takes the message, its result is returned and FrameMessage is
        // not reached.
        if (RunFormMessageHandlers(frame, message, wParam, lParam, result))
            return result;
        return FrameMessage(frame, *form, message, wParam, lParam);
    });
}

LRESULT CALLBACK ClientProcedure(HWND client, UINT message, WPARAM wParam, LPARAM lParam)
{
    TForm* form = FormOf(client);
    // The background is painted in the form's Color with a brush made for each erase. Returning 1
    // tells the system the background is done.
    if (message == WM_ERASEBKGND && form != nullptr) {
        RECT area;
        GetClientRect(client, &area);
        const HBRUSH brush = CreateSolidBrush(ToColorRef(form->Color()));
        FillRect(reinterpret_cast<HDC>(wParam), &area, brush);
        DeleteObject(brush);
        return 1;
    }
    return DefWindowProcW(client, message, wParam, lParam);
}

void RegisterWindowClass(const std::wstring& name, WNDPROC procedure, bool withIcon)
{
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW existing{};
    existing.cbSize = sizeof existing;
    // When the class already exists, the procedure and icon from its first registration stay in
    // force.
    if (GetClassInfoExW(instance, name.c_str(), &existing))
        return;
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    windowClass.lpszClassName = name.c_str();
    if (withIcon) {
        // The icon is a resource of the program; a test program has none.
        windowClass.hIcon = LoadIconW(instance, L"MAINICON");
        // The small icon is loaded at the system's small-icon size rather than scaled from the
        // large one.
        windowClass.hIconSm = static_cast<HICON>(LoadImageW(instance, L"MAINICON", IMAGE_ICON,
                                                            GetSystemMetrics(SM_CXSMICON),
                                                            GetSystemMetrics(SM_CYSMICON), 0));
    }
    RegisterClassExW(&windowClass);
}

} // namespace

HWND CreateFormClient(TForm& form)
{
    RegisterWindowClass(ClientClass, ClientProcedure, false);
    const HWND client = CreateWindowExW(WS_EX_CONTROLPARENT, ClientClass, L"", WS_CHILD | WS_CLIPCHILDREN, 0, 0, 0,
                                        0, ParkingWindow(), nullptr, GetModuleHandleW(nullptr), nullptr);
    // The pointer is set only after creation, so messages sent during CreateWindowExW reach
    // ClientProcedure with no form and get default handling.
    SetWindowLongPtrW(client, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&form));
    return client;
}

HWND CreateFormFrame(TForm& form, HWND client)
{
    const std::wstring className = ToWide(form.ClassName());
    RegisterWindowClass(className, FrameProcedure, true);
    const HWND frame = CreateWindowExW(WS_EX_CONTROLPARENT, className.c_str(), ToWide(form.Caption()).c_str(),
                                       WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, form.Left(), form.Top(),
                                       form.Width(), form.Height(), ApplicationWindow(), nullptr,
                                       GetModuleHandleW(nullptr), &form);
    // The client leaves the parking window and is sized to the frame's client area without a
    // repaint. SW_SHOWNA then shows it without activating anything.
    SetParent(client, frame);
    RECT area;
    GetClientRect(frame, &area);
    MoveWindow(client, 0, 0, area.right, area.bottom, FALSE);
    ShowWindow(client, SW_SHOWNA);
    return frame;
}

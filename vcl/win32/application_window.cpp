#include "vcl/win32/application_window.h"

#include "vcl/application.h"
#include "vcl/form.h"
#include "vcl/win32/wide_text.h"
#include "vcl/win32/window_messages.h"

#include <windows.h>

namespace {

const wchar_t ApplicationClass[] = L"TApplication";
HWND applicationWindow = nullptr;

// The main form; none while the application object or its main form is
// not there yet.
TForm* MainForm()
{
    try {
        return Application().MainForm();
    } catch (...) {
        return nullptr;
    }
}

HWND MainFrame()
{
    TForm* form = MainForm();
    return form != nullptr ? form->Window() : nullptr;
}

LRESULT CALLBACK ApplicationProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CLOSE:
        // Closing the task-bar entry takes the one close road.
        return CallGuarded([] {
            CloseMainWindow();
            return LRESULT{0};
        });
    case WM_SYSCOMMAND:
        switch (wParam & 0xFFF0) {
        case SC_MINIMIZE:
            MinimizeApplication();
            return 0;
        case SC_RESTORE:
            RestoreApplication();
            return 0;
        default:
            break;
        }
        break;
    case WM_ACTIVATE:
        // The application window takes no keys: the main window does.
        if (LOWORD(wParam) != WA_INACTIVE && !IsIconic(window))
            if (const HWND frame = MainFrame(); frame != nullptr && IsWindowVisible(frame))
                SetActiveWindow(frame);
        return 0;
    default:
        break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

void Register()
{
    static const bool registered = [] {
        const HINSTANCE instance = GetModuleHandleW(nullptr);
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = ApplicationProcedure;
        windowClass.hInstance = instance;
        windowClass.lpszClassName = ApplicationClass;
        // The icon is a resource of the program; a test program has none.
        windowClass.hIcon = LoadIconW(instance, L"MAINICON");
        windowClass.hIconSm =
            static_cast<HICON>(LoadImageW(instance, L"MAINICON", IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                          GetSystemMetrics(SM_CYSMICON), 0));
        return RegisterClassExW(&windowClass) != 0;
    }();
    (void)registered;
}

} // namespace

void CreateApplicationWindow(const std::string& title)
{
    if (applicationWindow != nullptr) {
        SetWindowTextW(applicationWindow, ToWide(title).c_str());
        return;
    }
    Register();
    // A caption, a window menu and a minimise box give the task-bar entry
    // its Close, Minimise and Restore; no size keeps the window itself out
    // of sight while it is "shown" for the entry's sake.
    const POINT middle{GetSystemMetrics(SM_CXSCREEN) / 2, GetSystemMetrics(SM_CYSCREEN) / 2};
    applicationWindow =
        CreateWindowExW(0, ApplicationClass, ToWide(title).c_str(),
                        WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_SYSMENU | WS_MINIMIZEBOX, middle.x, middle.y,
                        0, 0, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
}

HWND ApplicationWindow()
{
    if (applicationWindow == nullptr) {
        std::string title;
        try {
            title = Application().Title();
        } catch (...) {
        }
        CreateApplicationWindow(title);
    }
    return applicationWindow;
}

void DestroyApplicationWindow()
{
    if (applicationWindow != nullptr)
        DestroyWindow(applicationWindow);
    applicationWindow = nullptr;
}

void ShowApplicationEntry()
{
    const HWND window = ApplicationWindow();
    if (IsIconic(window))
        ShowWindow(window, SW_RESTORE);
    else
        ShowWindow(window, SW_SHOWNOACTIVATE);
}

void MinimizeApplication(bool activate)
{
    const HWND window = ApplicationWindow();
    if (const HWND frame = MainFrame(); frame != nullptr)
        ShowWindow(frame, SW_HIDE);
    ShowWindow(window, activate ? SW_MINIMIZE : SW_SHOWMINNOACTIVE);
}

void RestoreApplication()
{
    const HWND window = ApplicationWindow();
    ShowWindow(window, SW_RESTORE);
    TForm* form = MainForm();
    if (form == nullptr)
        return;
    // A main window that was never shown (the program started minimised)
    // comes back in its normal state.
    if (form->WindowState == wsMinimized)
        form->WindowState = wsNormal;
    const HWND frame = form->Window();
    ShowWindow(frame, form->WindowState == wsMaximized ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL);
    SetForegroundWindow(frame);
}

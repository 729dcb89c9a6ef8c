/*
 * Builds and runs the progress window. Its registered popup class swallows WM_CLOSE, a static
 * label is sized to its wrapped text in the message-box font, and a common-controls progress bar
 * sits under it, all centred over the owner or the work area. ShowProgress sets a position out of
 * BarSteps or switches to marquee mode, changing the bar's style only when the mode changes.
 * PumpMessages drains the queue without waiting, drops input aimed at other windows and records a
 * WM_QUIT, which the destructor posts again after destroying the window and its font.
 */
#include "ui/win32/progress_window.h"

#include "vcl/exceptions.h"
#include "vcl/win32/wide_text.h"

#include <commctrl.h>

#include <algorithm>

namespace {

const wchar_t WindowClass[] = L"ListokProgressWindow";
// The bar's range is 0 to BarSteps, so a share of 0.5 becomes position 500.
constexpr int BarSteps = 1000;
constexpr int ClientWidth = 400;
// The gap above the label, between label and bar, below the bar and at both sides.
constexpr int Margin = 11;
constexpr int BarHeight = 18;
// Milliseconds between the marquee's steps, passed with PBM_SETMARQUEE.
constexpr UINT MarqueeInterval = 30;

LRESULT CALLBACK ProgressProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The work decides when the window goes, not the user.
    if (message == WM_CLOSE)
        return 0;
    return DefWindowProcW(window, message, wParam, lParam);
}

void RegisterWindowClass()
{
    static const bool registered = [] {
        // The progress bar's class belongs to the common controls, which must be loaded before a
        // bar can be created.
        INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_PROGRESS_CLASS};
        InitCommonControlsEx(&controls);
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = ProgressProc;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.hCursor = LoadCursorA(nullptr, IDC_WAIT);
        windowClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
        windowClass.lpszClassName = WindowClass;
        return RegisterClassExW(&windowClass) != 0;
    }();
    // The static keeps the outcome, so after one failed registration every later window throws as
    // well.
    if (!registered)
        throw EOSError("Cannot register the progress window's class");
}

// The font of the system's message boxes.
HFONT MessageFont()
{
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    // The caller owns the returned font; the destructor deletes it.
    return CreateFontIndirectW(&metrics.lfMessageFont);
}

// The height the label needs for `text` at ClientWidth less the margins.
int LabelHeight(const std::wstring& text, HFONT font)
{
    const HDC dc = GetDC(nullptr);
    const HGDIOBJ old = SelectObject(dc, font);
    RECT box{0, 0, ClientWidth - 2 * Margin, 0};
    // With DT_CALCRECT nothing is drawn: the width stays fixed and box.bottom becomes the wrapped
    // text's height. DT_NOPREFIX matches the label's SS_NOPREFIX, so ampersands are measured as
    // they show.
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &box,
              DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX | DT_EDITCONTROL);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    return box.bottom;
}

// The outer size for a client area of `width` x `height`, placed over the
// middle of `owner` (or of the screen).
RECT PlaceOver(HWND owner, int width, int height, DWORD style)
{
    RECT frame{0, 0, width, height};
    // Grows the client rectangle by the caption and the dialog frame to get the outer size.
    AdjustWindowRectEx(&frame, style, FALSE, WS_EX_DLGMODALFRAME);
    RECT area{};
    // With no owner, or one whose rectangle cannot be read, the window is centred over the work
    // area instead.
    if (owner == nullptr || !GetWindowRect(owner, &area))
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    const int outerWidth = frame.right - frame.left;
    const int outerHeight = frame.bottom - frame.top;
    // For example, with an area from 0 to 1000 and an outer width of 420, left is (1000 - 420) / 2
    // = 290.
    const int left = area.left + (area.right - area.left - outerWidth) / 2;
    const int top = area.top + (area.bottom - area.top - outerHeight) / 2;
    return RECT{left, top, left + outerWidth, top + outerHeight};
}

} // namespace

ProgressWindow::ProgressWindow(const std::string& title, const std::string& what, const std::string& fileName,
                               HWND owner)
{
    RegisterWindowClass();
    font_ = MessageFont();
    // The operation above the file name, on separate lines; the label wraps each one to its width.
    const std::wstring label = ToWide(what + "\n" + fileName);
    const int labelHeight = LabelHeight(label, font_);
    const DWORD style = WS_POPUP | WS_CAPTION | WS_CLIPCHILDREN;
    // The client height is the label plus the bar plus three margins: one above the label, one
    // between them and one below the bar.
    const RECT place = PlaceOver(owner, ClientWidth, labelHeight + BarHeight + 3 * Margin, style);
    window_ = CreateWindowExW(WS_EX_DLGMODALFRAME, WindowClass, ToWide(title).c_str(), style, place.left, place.top,
                              place.right - place.left, place.bottom - place.top, owner, nullptr,
                              GetModuleHandleW(nullptr), nullptr);
    if (window_ == nullptr)
        throw EOSError("Cannot create the progress window (error " + std::to_string(GetLastError()) + ")");
    const HWND text = CreateWindowExW(0, L"STATIC", label.c_str(), WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX,
                                      Margin, Margin, ClientWidth - 2 * Margin, labelHeight, window_, nullptr,
                                      GetModuleHandleW(nullptr), nullptr);
    // FALSE asks for no redraw now; the whole window is shown and painted below.
    SendMessageW(text, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
    bar_ = CreateWindowExW(0, PROGRESS_CLASSW, L"", WS_CHILD | WS_VISIBLE, Margin,
                           2 * Margin + labelHeight, ClientWidth - 2 * Margin, BarHeight, window_, nullptr,
                           GetModuleHandleW(nullptr), nullptr);
    SendMessageW(bar_, PBM_SETRANGE32, 0, BarSteps);
    ShowWindow(window_, SW_SHOW);
    // Paints the window at once instead of waiting for the queue to be read.
    UpdateWindow(window_);
}

ProgressWindow::~ProgressWindow()
{
    // Destroying the window first, with its label, means the font is no longer in use when it is
    // deleted.
    DestroyWindow(window_);
    DeleteObject(font_);
    // The quit request that PumpMessages took off the queue, posted again so that the main loop
    // still sees it.
    if (quitCode_)
        PostQuitMessage(*quitCode_);
}

void ProgressWindow::ShowProgress(double done)
{
    // Any negative share stands for an unknown share.
    const bool marquee = done < 0;
    if (marquee != marquee_) {
        // A bar in motion is a bar of another style, which shows no share.
        marquee_ = marquee;
        const LONG_PTR style = GetWindowLongPtrW(bar_, GWL_STYLE);
        // The marquee style is added or removed as the mode changes, and the animation is started
        // or stopped to match.
        SetWindowLongPtrW(bar_, GWL_STYLE, marquee ? style | PBS_MARQUEE : style & ~LONG_PTR{PBS_MARQUEE});
        SendMessageW(bar_, PBM_SETMARQUEE, marquee ? TRUE : FALSE, MarqueeInterval);
    }
    if (!marquee)
        SendMessageW(bar_, PBM_SETPOS, static_cast<WPARAM>(std::clamp(done, 0.0, 1.0) * BarSteps), 0);
}

void ProgressWindow::PumpMessages()
{
    MSG message{};
    // With PM_REMOVE this takes each message off the queue and returns at once when the queue is
    // empty, so the loop never waits.
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            quitCode_ = static_cast<int>(message.wParam);
            // Kept and not dispatched, so the draining carries on; only the last quit code is
            // remembered.
            continue;
        }
        const bool input = (message.message >= WM_KEYFIRST && message.message <= WM_KEYLAST) ||
                           (message.message >= WM_MOUSEFIRST && message.message <= WM_MOUSELAST);
        // Input queued before the windows were blocked goes where it would
        // have gone had they been blocked already: nowhere.
        if (input && message.hwnd != window_ && !IsChild(window_, message.hwnd))
            continue;
        // Makes character messages out of the key messages before dispatching them.
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

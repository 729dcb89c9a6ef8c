#include "app/win32/error_box.h"

#include "app/error_text.h"
#include "vcl/application.h"
#include "vcl/win32/wide_text.h"

#include <windows.h>

#include <cstdio>

namespace {

void ShowStopBox(HWND owner, const std::string& title, const std::string& text)
{
    MessageBoxW(owner, ToWide(text).c_str(), ToWide(title).c_str(), MB_ICONSTOP | MB_OK | MB_APPLMODAL);
}

} // namespace

void ShowErrorBox(std::exception_ptr error)
{
    // A control that holds the mouse lets go before the box takes over.
    ReleaseCapture();
    // The box belongs to the active window, which gets the focus back (and
    // its control the focus) when the box closes.
    ShowStopBox(GetActiveWindow(), Application().Title(), ErrorBoxText(ErrorMessage(error)));
}

void ShowStartupFailure(std::exception_ptr error, const std::string& module)
{
    const std::string text = StartupFailureText(error, module);
    std::fputs(text.c_str(), stderr);
    ShowStopBox(nullptr, "Application Error", text);
}

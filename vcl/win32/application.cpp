/*
 * Runs the Win32 message loop until the application is terminated or WM_QUIT arrives.
 */
#include "vcl/application.h"
#include "vcl/application_native.h"
#include "vcl/win32/message_filters.h"

#include <windows.h>

void RunEventLoop(const TApplication& application)
{
    MSG message;
    while (!application.Terminated() && GetMessageW(&message, nullptr, 0, 0) > 0) {
        // A message that a filter took is neither translated nor dispatched.
        if (RunMessageFilters(message))
            continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

void QuitEventLoop()
{
    PostQuitMessage(0);
}

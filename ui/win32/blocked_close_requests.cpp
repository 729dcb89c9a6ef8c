#include "ui/win32/blocked_close_requests.h"

#include "ui/win32/thread_windows.h"

#include <commctrl.h>

#include <algorithm>

namespace {

constexpr UINT_PTR SubclassId = 0x4C43; // any number of our own
// How often a kept request looks whether its window takes input again.
constexpr UINT RetryInterval = 50;

std::vector<HWND>& WaitingWindows()
{
    static std::vector<HWND> windows;
    return windows;
}

UINT_PTR retryTimer = 0;

void CALLBACK RetryClosing(HWND, UINT, UINT_PTR, DWORD)
{
    std::vector<HWND>& waiting = WaitingWindows();
    std::vector<HWND> ready;
    std::erase_if(waiting, [&ready](HWND window) {
        if (!IsWindow(window))
            return true;
        if (!IsWindowEnabled(window))
            return false;
        ready.push_back(window);
        return true;
    });
    if (waiting.empty()) {
        KillTimer(nullptr, retryTimer);
        retryTimer = 0;
    }
    // Closing may run a whole command (and a modal box): the list is done
    // with first.
    for (const HWND window : ready)
        SendMessageW(window, WM_CLOSE, 0, 0);
}

} // namespace

BlockedCloseRequests::BlockedCloseRequests() : watched_(VisibleThreadWindows())
{
    for (const HWND window : watched_)
        SetWindowSubclass(window, &BlockedCloseRequests::KeepClose, SubclassId, reinterpret_cast<DWORD_PTR>(this));
}

BlockedCloseRequests::~BlockedCloseRequests()
{
    for (const HWND window : watched_)
        if (IsWindow(window))
            RemoveWindowSubclass(window, &BlockedCloseRequests::KeepClose, SubclassId);
    for (const HWND window : kept_)
        CloseOnceUnblocked(window);
}

LRESULT CALLBACK BlockedCloseRequests::KeepClose(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                                 DWORD_PTR self)
{
    if (message != WM_CLOSE)
        return DefSubclassProc(window, message, wParam, lParam);
    std::vector<HWND>& kept = reinterpret_cast<BlockedCloseRequests*>(self)->kept_;
    if (std::find(kept.begin(), kept.end(), window) == kept.end())
        kept.push_back(window);
    return 0;
}

void CloseOnceUnblocked(HWND window)
{
    std::vector<HWND>& waiting = WaitingWindows();
    if (std::find(waiting.begin(), waiting.end(), window) == waiting.end())
        waiting.push_back(window);
    if (retryTimer == 0)
        retryTimer = SetTimer(nullptr, 0, RetryInterval, &RetryClosing);
}

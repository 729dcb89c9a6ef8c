// Blocked close requests on Windows: each visible window of the thread is
// subclassed while the object lives, and its WM_CLOSE is kept instead of
// closing the window under the work.

#include "ui/blocked_close_requests.h"

#include "ui/win32/thread_windows.h"

#include <commctrl.h>

#include <algorithm>
#include <vector>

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

// The windows subclassed, and the ones whose request to close was kept.
class BlockedCloseRequests::Watch {
public:
    std::vector<HWND> watched = VisibleThreadWindows();
    std::vector<HWND> kept;

    static LRESULT CALLBACK KeepClose(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                      DWORD_PTR watch)
    {
        if (message != WM_CLOSE)
            return DefSubclassProc(window, message, wParam, lParam);
        std::vector<HWND>& kept = reinterpret_cast<Watch*>(watch)->kept;
        if (std::find(kept.begin(), kept.end(), window) == kept.end())
            kept.push_back(window);
        return 0;
    }
};

BlockedCloseRequests::BlockedCloseRequests() : watch_(std::make_unique<Watch>())
{
    for (const HWND window : watch_->watched)
        SetWindowSubclass(window, &Watch::KeepClose, SubclassId, reinterpret_cast<DWORD_PTR>(watch_.get()));
}

BlockedCloseRequests::~BlockedCloseRequests()
{
    for (const HWND window : watch_->watched)
        if (IsWindow(window))
            RemoveWindowSubclass(window, &Watch::KeepClose, SubclassId);
    for (const HWND window : watch_->kept)
        CloseOnceUnblocked(*window);
}

void CloseOnceUnblocked(HWND__& handle)
{
    const HWND window = &handle;
    std::vector<HWND>& waiting = WaitingWindows();
    if (std::find(waiting.begin(), waiting.end(), window) == waiting.end())
        waiting.push_back(window);
    if (retryTimer == 0)
        retryTimer = SetTimer(nullptr, 0, RetryInterval, &RetryClosing);
}

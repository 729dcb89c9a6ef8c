#pragma once
// Requests to close a window of ours (WM_CLOSE: the close box, Alt+F4, the
// task bar) while a long operation blocks it. While an object of this class
// exists, each one is kept instead of carried out; once the object has gone
// they are carried out as soon as their window takes input again, so the
// work under way, and an error box it may end with, come first. Include the
// project's headers before this one.

#include <windows.h>

#include <vector>

class BlockedCloseRequests {
public:
    // From now on, keeps such requests for this thread's visible windows.
    BlockedCloseRequests();
    // Keeps no more of them; the ones already kept are still carried out.
    ~BlockedCloseRequests();
    BlockedCloseRequests(const BlockedCloseRequests&) = delete;
    BlockedCloseRequests& operator=(const BlockedCloseRequests&) = delete;

private:
    static LRESULT CALLBACK KeepClose(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                      DWORD_PTR self);

    std::vector<HWND> watched_;
    std::vector<HWND> kept_;
};

// Closes `window` as WM_CLOSE does, but only once it takes input again (no
// modal window blocks it).
void CloseOnceUnblocked(HWND window);

#pragma once
// The windows on screen that this thread made. Include the project's headers
// before this one.

#include <windows.h>

#include <vector>

// Adds a visible window to the list that `list` points to.
inline BOOL CALLBACK AddIfVisible(HWND window, LPARAM list)
{
    if (IsWindowVisible(window))
        reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
    return TRUE;
}

// This thread's visible top-level windows.
inline std::vector<HWND> VisibleThreadWindows()
{
    std::vector<HWND> windows;
    EnumThreadWindows(GetCurrentThreadId(), AddIfVisible, reinterpret_cast<LPARAM>(&windows));
    return windows;
}

/*
 * Centres a dialog horizontally on a monitor and places its top one third of the leftover height
 * down, using the monitor's full area.
 */
#include "ui/win32/dialog_placement.h"

#include <windows.h>

DialogOrigin PlacedOrigin(int monitorLeft, int monitorTop, int monitorWidth, int monitorHeight, int width,
                          int height)
{
    // For a 1920x1080 monitor at (0,0) and a 600x400 dialog, this gives (1320/2, 680/3) = (660,
    // 226).
    return {monitorLeft + (monitorWidth - width) / 2, monitorTop + (monitorHeight - height) / 3};
}

void PlaceDialog(HWND dialog, HWND owner)
{
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    RECT frame{};
    // When either query fails, the dialog stays where the system put it.
    if (!GetMonitorInfoW(MonitorFromWindow(owner != nullptr ? owner : dialog, MONITOR_DEFAULTTONEAREST), &monitor) ||
        !GetWindowRect(dialog, &frame))
        return;
    const RECT& area = monitor.rcMonitor;
    const DialogOrigin origin = PlacedOrigin(area.left, area.top, area.right - area.left, area.bottom - area.top,
                                             frame.right - frame.left, frame.bottom - frame.top);
    SetWindowPos(dialog, nullptr, origin.left, origin.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

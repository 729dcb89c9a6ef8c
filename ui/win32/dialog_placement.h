#pragma once
// Where the common dialogs appear: centred across the monitor of the window
// they belong to and one third of the free height down, taskbar included.

struct HWND__;

struct DialogOrigin {
    int left;
    int top;
};

// The top-left corner for a dialog of `width` x `height` on the monitor
// whose whole area starts at (monitorLeft, monitorTop); divisions truncate.
DialogOrigin PlacedOrigin(int monitorLeft, int monitorTop, int monitorWidth, int monitorHeight, int width,
                          int height);

// Moves `dialog` to its place on the monitor of `owner` (of the dialog
// itself when there is no owner), without resizing, activating or
// re-stacking it.
void PlaceDialog(HWND__* dialog, HWND__* owner);

#pragma once
// Reaching the menu bar from the keyboard alone: F10, or Alt pressed and
// released by itself, highlights the first heading and gives the bar the
// focus; arrows then move along the bar, Enter or Down opens a heading,
// and Esc goes back to the control that had the focus.

class QKeyEvent;
class QMenuBar;

// Lets Alt alone reach `bar` whatever the desktop style prefers.
void LetAltReachMenuBar(QMenuBar& bar);
// True when the key press was F10 and the bar took the focus.
bool HandleMenuBarFocusKey(QMenuBar& bar, const QKeyEvent& event);

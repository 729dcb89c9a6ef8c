#pragma once
// Virtual-key codes of key events: the code of the physical key, the same in
// every keyboard layout.

#include "vcl/shortcut.h"

class QKeyEvent;

// The virtual-key code of the pressed key; 0 when it has none.
unsigned VirtualKeyOf(const QKeyEvent& event);
// The key combination of a key-down: its virtual-key code plus the held
// Shift, Ctrl and Alt; 0 when the key has no code.
TShortCut ShortCutOf(const QKeyEvent& event);

#pragma once
// Reaching menu rows by the first letters of their captions, which carry no
// accelerator: the system asks the window (WM_MENUCHAR) what a typed
// character means when no row has it as an underlined letter. On the bar it
// opens the first heading that begins with it; in an open menu it runs the
// one row that begins with it (opening a submenu), or, where several begin
// with it, only moves the highlight to the next of them. No match is
// refused with the desktop's beep.

#include <windows.h>

// The answer to WM_MENUCHAR for `character` typed in `menu` (`onBar`: the
// menu bar itself); 0 (the system's own handling) for a character that is
// no letter or sign, such as a space or a control character.
LRESULT MenuLetterAnswer(HMENU menu, wchar_t character, bool onBar);

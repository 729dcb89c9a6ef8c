#pragma once
// Typed and pasted characters through the ANSI code page as they arrive.
//
// The text area is an ANSI EDIT: what it holds are the code page's bytes,
// and a character the code page cannot hold is "?" in them. Windows' own
// ANSI EDIT shows that "?" as the character arrives; Wine's keeps the
// character as typed or pasted and makes the "?" only when the bytes are
// read, so the field would show what Save does not write. Passing each
// typed character and each paste through the code page first makes the
// field show its bytes on both.
//
// Include the project's headers before this one (it includes <windows.h>).

#include <windows.h>

// For a subclass procedure of an ANSI EDIT: handles a typed character
// (WM_CHAR, WM_IME_CHAR) and a paste (WM_PASTE), handing what the code page
// makes of them on to the EDIT; true when it took the message.
bool FilterAnsiTyping(HWND edit, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

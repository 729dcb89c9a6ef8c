#pragma once
// The menu bar's share of the message loop: a key-down for a window with a
// menu bar (or any control in it) whose key and modifiers match an item's
// shortcut runs that item and never reaches the focused control, a command
// chosen from the bar runs its item, and a typed letter picks a row.

#include "vcl/shortcut.h"
#include "vcl/win32/window_messages.h"

#include <windows.h>

class TMainMenu;

// Makes the menu answer messages for every window that shows `bar`.
void RegisterMenuBar(HMENU bar, TMainMenu* menu);
// Stops it, before the bar goes.
void UnregisterMenuBar(HMENU bar);

// A fresh command id for a menu row.
UINT NextMenuCommandId();

// The key combination of a key-down message: its virtual-key code plus the
// Shift, Ctrl and Alt held when it was sent; 0 for other messages.
TShortCut ShortCutOfKeyMessage(const MSG& message);

// Runs the item whose shortcut a key-down stands for; true when it did (the
// key is then consumed). A message filter.
bool RouteMenuKey(MSG& message);

// Runs the item of a command chosen from a window's menu bar; true when it
// did. A form message handler.
bool RouteMenuCommand(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

// Answers the system's question what a typed character means in the open
// menu of a window with a menu bar (see menu_letters.h). A form message
// handler.
bool RouteMenuLetter(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

// Puts these in the application's message routes (once).
void InstallMenuMessageRoute();

#pragma once
// Reaching menu items by the first letters of their captions, which carry
// no accelerator: Alt with a character (or a character alone while the bar
// has the focus) opens the heading that begins with it, its first row
// highlighted; in an open menu a character runs the one item that begins
// with it, opens its submenu, or, where several begin with it, only moves
// the highlight among them. No match is refused with the desktop's beep.

class QKeyEvent;
class QMenu;
class QMenuBar;
class QObject;

// True when the key press was a letter for the menus (and is consumed).
bool HandleMenuBarLetter(QMenuBar& bar, const QKeyEvent& event);
// Makes `menu` (and its submenus) answer typed letters.
void WatchMenuLetters(QMenu& menu);

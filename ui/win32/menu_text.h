#pragma once
// The text of a menu row as the Win32 menus take it.

#include "vcl/shortcut.h"

#include <string>

// The caption in UTF-16, its ampersands doubled: captions hold no
// accelerator, so an ampersand is shown as it stands. A shortcut other than
// 0 follows after a tab, as its display text ("Новый\tCtrl+N").
std::wstring MenuRowText(const std::string& caption, TShortCut shortcut = 0);

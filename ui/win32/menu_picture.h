#pragma once
// The menu rows' pictures on Windows, drawn by the window that owns the menu
// (HBMMENU_CALLBACK) with their transparent colour left out, so that the
// row's own background shows through: the menu's colour in a plain row, the
// highlight in the chosen one.
//
// A 32-bit bitmap with premultiplied alpha would do as much on Windows, but
// Wine draws a menu bitmap without its alpha (the transparent pixels black)
// and inverts it in the chosen row. Drawing the picture ourselves looks the
// same on both; Windows then draws the drop-downs that hold such rows in the
// classic style rather than the desktop theme's.
//
// Include the project's headers before this one (it includes <windows.h>).

#include <string_view>

#include <windows.h>

// Makes the row whose data is `row` show the named picture; false, with
// `item` untouched, when there is no picture of that name.
bool SetMenuRowPicture(MENUITEMINFOW& item, ULONG_PTR row, std::string_view name);

// Answers the owner's WM_MEASUREITEM and WM_DRAWITEM for such a row. A form
// message handler.
bool DrawMenuRowPicture(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

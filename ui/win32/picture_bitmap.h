#pragma once
// The compiled-in pictures as Win32 bitmaps for the menus.

#include <string_view>

#include <windows.h>

// A 32-bit bitmap with premultiplied alpha of the named picture, its
// transparent colour left out; made once and kept for the program's life
// (the menus hold it). Null when there is no picture of that name.
HBITMAP MenuPictureBitmap(std::string_view name);

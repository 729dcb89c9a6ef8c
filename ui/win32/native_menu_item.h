#pragma once
// A menu row of the Win32 back end: a row has no handle of its own, so it is
// named by the menu it sits in and its command id (for a submenu's row, the
// id is 0 and `submenu` is the drop-down it opens).

#include "vcl/win32/native_types.h"

#include <windows.h>

struct NativeMenuItem {
    HMENU menu = nullptr;
    UINT id = 0;
    HMENU submenu = nullptr;
};

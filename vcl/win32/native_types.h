#pragma once
// What the component layer's shared headers call the toolkit's own objects,
// on the Win32 back end: a control and a form's window are window handles
// (HWND), a menu bar and a drop-down menu are menu handles (HMENU). A menu
// row has no handle of its own in Win32, so the menu components describe it
// with a small record of their own (the menu it sits in and its command id).
// The build puts this folder on the include path of the Win32 back end; the
// names match <windows.h>'s handle types without including it.

struct HWND__;
struct HMENU__;
struct NativeMenuItem;

using NativeControl = HWND__;
using NativeWindow = HWND__;
using NativeMenuBar = HMENU__;
using NativeMenu = HMENU__;

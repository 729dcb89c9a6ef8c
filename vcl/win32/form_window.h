#pragma once
// The two windows of a form: the frame (a top-level window of the window
// class named after the form's class, with the menu bar) and, filling its
// client area, the client window that holds the child controls. The frame
// is made on first use, once the form's class name can be asked.

#include <windows.h>

class TForm;

// The client window, made hidden in the parking window.
HWND CreateFormClient(TForm& form);

// Makes the frame at the form's stored outer bounds, with its caption and
// the program's icon, owned by the application window (so that it has no
// task-bar entry of its own), and moves the client window into it.
HWND CreateFormFrame(TForm& form, HWND client);

#pragma once
// The application window: a hidden top-level window of the application
// object, titled with the application title and showing its icon. It owns
// every form's frame, so that the frames have no task-bar entry of their
// own, and it carries the one entry the program has: that entry reads the
// application title, not the main window's caption. Closing the entry
// closes the main window; minimising the main window minimises the
// application to its entry, and restoring the entry brings the main window
// back.

#include <string>

struct HWND__;

// The window, made on first use with the application title, or with
// `title` when CreateApplicationWindow made it first.
HWND__* ApplicationWindow();
void CreateApplicationWindow(const std::string& title);
void DestroyApplicationWindow();

// Shows the task-bar entry with the main window (the application window
// itself stays out of sight: it has no size).
void ShowApplicationEntry();

// Minimises the application to its task-bar entry: the main window is
// hidden. `activate` false leaves the active window as it is.
void MinimizeApplication(bool activate = true);

// Brings the main window back from the task-bar entry, in its normal state
// when it was never shown.
void RestoreApplication();

#pragma once
// While a modal window of ours is up: the program's other windows take no
// input, and afterwards the window that was active and the control that had
// the focus get both back. Include the project's headers before this one.

#include <windows.h>

#include <vector>

class ModalScope {
public:
    // Remembers the active window and the focus, and disables every visible
    // window of this thread that takes input now.
    ModalScope();
    // Gives the windows back (if Release has not) and the focus with them.
    ~ModalScope();
    ModalScope(const ModalScope&) = delete;
    ModalScope& operator=(const ModalScope&) = delete;

    // The window the modal window belongs to.
    HWND Owner() const { return active_; }
    // Enables the windows again: called before the modal window goes, so
    // that the system hands the activation back to them and to no other
    // program's window.
    void Release();

private:
    HWND active_;
    HWND focus_;
    std::vector<HWND> disabled_;
    bool released_ = false;
};

#pragma once
// While a common dialog of the system is up. As with every modal window of
// ours, the program's other windows take no input and afterwards the window
// that was active and the control that had the focus get both back. The
// owner alone is left to the dialog: the system's dialog disables it and
// enables it again before it hides, which hands the activation back to the
// owner and not to another program's window. Include after the project's
// headers.

#include "ui/win32/modal_scope.h"

class CommonDialogScope {
public:
    CommonDialogScope()
    {
        if (modal_.Owner() != nullptr)
            EnableWindow(modal_.Owner(), TRUE);
    }

    // The window the dialog belongs to; none when no window of ours is up.
    HWND Owner() const { return modal_.Owner(); }

private:
    ModalScope modal_;
};

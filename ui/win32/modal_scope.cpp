#include "ui/win32/modal_scope.h"

#include "ui/win32/thread_windows.h"

namespace {

// Right after another dialog has closed the system may not have activated
// the main window again yet: then the first visible window is the one.
HWND ActiveOrFirstWindow()
{
    if (const HWND active = GetActiveWindow())
        return active;
    const std::vector<HWND> windows = VisibleThreadWindows();
    return windows.empty() ? nullptr : windows.front();
}

} // namespace

ModalScope::ModalScope() : active_(ActiveOrFirstWindow()), focus_(GetFocus())
{
    for (const HWND window : VisibleThreadWindows()) {
        if (IsWindowEnabled(window)) {
            EnableWindow(window, FALSE);
            disabled_.push_back(window);
        }
    }
}

ModalScope::~ModalScope()
{
    Release();
    if (active_ != nullptr && IsWindow(active_))
        SetActiveWindow(active_);
    if (focus_ != nullptr && IsWindow(focus_))
        SetFocus(focus_);
}

void ModalScope::Release()
{
    if (released_)
        return;
    released_ = true;
    for (const HWND window : disabled_)
        if (IsWindow(window))
            EnableWindow(window, TRUE);
}

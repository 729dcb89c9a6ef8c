#include "ui/main_menu.h"
#include "ui/win32/menu_messages.h"
#include "ui/win32/menu_text.h"

namespace {

BOOL CALLBACK DetachFromWindow(HWND window, LPARAM bar)
{
    if (GetMenu(window) == reinterpret_cast<HMENU>(bar))
        SetMenu(window, nullptr);
    return TRUE;
}

// Takes the bar off every window of this thread that shows it, so that no
// window is left holding a destroyed menu.
void DetachFromWindows(HMENU bar)
{
    EnumThreadWindows(GetCurrentThreadId(), DetachFromWindow, reinterpret_cast<LPARAM>(bar));
}

} // namespace

TMainMenu::~TMainMenu()
{
    if (menuBar_ == nullptr)
        return;
    UnregisterMenuBar(menuBar_);
    DetachFromWindows(menuBar_);
    // Destroys the drop-down menus with it.
    DestroyMenu(menuBar_);
}

HMENU TMainMenu::MenuBar()
{
    if (menuBar_ != nullptr)
        return menuBar_;
    menuBar_ = CreateMenu();
    for (int i = 0; i < items_->Count(); ++i) {
        TMenuItem* heading = items_->Items(i);
        HMENU dropDown = CreatePopupMenu();
        for (int j = 0; j < heading->Count(); ++j)
            heading->Items(j)->AddTo(dropDown);
        AppendMenuW(menuBar_, MF_STRING | MF_POPUP, reinterpret_cast<UINT_PTR>(dropDown),
                    MenuRowText(heading->Caption()).c_str());
    }
    RegisterMenuBar(menuBar_, this);
    InstallMenuMessageRoute();
    return menuBar_;
}

#include "ui/main_menu.h"
#include "ui/win32/menu_letters.h"
#include "ui/win32/menu_messages.h"
#include "ui/win32/menu_picture.h"
#include "vcl/win32/message_filters.h"
#include "vcl/win32/window_messages.h"

#include <map>

namespace {

std::map<HMENU, TMainMenu*>& MenuBars()
{
    static std::map<HMENU, TMainMenu*> bars;
    return bars;
}

// The menu component whose bar the window (or its top-level window) shows.
TMainMenu* MenuOfWindow(HWND window, HMENU* bar)
{
    HWND root = GetAncestor(window, GA_ROOT);
    if (root == nullptr)
        return nullptr;
    *bar = GetMenu(root);
    const auto found = MenuBars().find(*bar);
    return found != MenuBars().end() ? found->second : nullptr;
}

bool IsKeyDown(const MSG& message)
{
    return message.message == WM_KEYDOWN || message.message == WM_SYSKEYDOWN;
}

bool RouteShortCut(const MSG& message)
{
    HMENU bar = nullptr;
    TMainMenu* menu = MenuOfWindow(message.hwnd, &bar);
    // A disabled window is blocked by a dialog: its keys run nothing.
    if (menu == nullptr || !IsWindowEnabled(GetAncestor(message.hwnd, GA_ROOT)))
        return false;
    const TShortCut shortcut = ShortCutOfKeyMessage(message);
    return shortcut != 0 && menu->IsShortCut(shortcut);
}

} // namespace

void RegisterMenuBar(HMENU bar, TMainMenu* menu)
{
    MenuBars()[bar] = menu;
}

void UnregisterMenuBar(HMENU bar)
{
    MenuBars().erase(bar);
}

UINT NextMenuCommandId()
{
    // Ids above the dialogs' standard ones (IDOK...), below the system
    // menu's; a command id is 16 bits wide in WM_COMMAND.
    static UINT next = 0x100;
    return next++;
}

TShortCut ShortCutOfKeyMessage(const MSG& message)
{
    if (!IsKeyDown(message) || message.wParam == 0 || message.wParam > 0xFF)
        return 0;
    auto shortcut = static_cast<TShortCut>(message.wParam);
    if (GetKeyState(VK_SHIFT) < 0)
        shortcut |= scShift;
    if (GetKeyState(VK_CONTROL) < 0)
        shortcut |= scCtrl;
    // Bit 29 of a system key-down: Alt was held as it was sent.
    if (GetKeyState(VK_MENU) < 0 || (message.message == WM_SYSKEYDOWN && (message.lParam & (1 << 29)) != 0))
        shortcut |= scAlt;
    return shortcut;
}

bool RouteMenuKey(MSG& message)
{
    return IsKeyDown(message) && RouteShortCut(message);
}

bool RouteMenuCommand(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    // A menu's command has no control handle and notification code 0.
    if (message != WM_COMMAND || lParam != 0 || HIWORD(wParam) != 0)
        return false;
    HMENU bar = nullptr;
    if (MenuOfWindow(window, &bar) == nullptr)
        return false;
    MENUITEMINFOW row{};
    row.cbSize = sizeof(row);
    row.fMask = MIIM_DATA;
    if (!GetMenuItemInfoW(bar, LOWORD(wParam), FALSE, &row) || row.dwItemData == 0)
        return false;
    reinterpret_cast<TMenuItem*>(row.dwItemData)->Click();
    result = 0;
    return true;
}

bool RouteMenuLetter(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    HMENU bar = nullptr;
    if (message != WM_MENUCHAR || (HIWORD(wParam) & MF_SYSMENU) || MenuOfWindow(window, &bar) == nullptr)
        return false;
    auto* menu = reinterpret_cast<HMENU>(lParam);
    result = MenuLetterAnswer(menu, static_cast<wchar_t>(LOWORD(wParam)), menu == bar);
    return result != 0;
}

void InstallMenuMessageRoute()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    AddMessageFilter(RouteMenuKey);
    AddFormMessageHandler(RouteMenuCommand);
    AddFormMessageHandler(RouteMenuLetter);
    AddFormMessageHandler(DrawMenuRowPicture);
}

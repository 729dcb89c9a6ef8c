#pragma once
// TMainMenu: the menu bar of a form, and the first say over every key press
// in that form: a key-down that matches an item's shortcut runs the item and
// never reaches the focused control.

#include "ui/menu_item.h"
#include "vcl/menu.h"

#include <memory>


class TMainMenu : public TMenu {
public:
    explicit TMainMenu(TComponent* AOwner);
    ~TMainMenu() override;

    // The invisible root; its items are the menu bar's headings.
    TMenuItem& Items() { return *items_; }

    NativeMenuBar* MenuBar() override;

    // Runs the item whose shortcut is `shortcut`, its parents clicked first.
    // True when an item matched (the key is then consumed).
    bool IsShortCut(TShortCut shortcut);

private:
    std::unique_ptr<TMenuItem> items_;
    NativeMenuBar* menuBar_ = nullptr;
};

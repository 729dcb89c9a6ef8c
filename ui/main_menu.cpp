// TMainMenu's shortcuts, the same on every back end; the bar on screen is
// the back end's (MenuBar).

#include "ui/main_menu.h"

#include <vector>

TMainMenu::TMainMenu(TComponent* AOwner) : TMenu(AOwner), items_(std::make_unique<TMenuItem>(nullptr))
{
}

bool TMainMenu::IsShortCut(TShortCut shortcut)
{
    TMenuItem* item = items_->FindShortCut(shortcut);
    if (item == nullptr)
        return false;
    // The headings above the item are clicked first, outermost first, as
    // when the menu is opened down to it.
    std::vector<TMenuItem*> chain;
    for (TMenuItem* step = item; step != nullptr && step != items_.get(); step = step->Parent())
        chain.insert(chain.begin(), step);
    for (TMenuItem* step : chain)
        step->Click();
    return true;
}

// TMenuItem's tree and commands, the same on every back end; the rows on
// screen are the back end's (AddTo).

#include "ui/menu_item.h"

#include "ui/main_menu.h"
#include "ui/menu_item_picture.h"
#include "vcl/exceptions.h"

TMenuItem::TMenuItem(TComponent* AOwner) : TComponent(AOwner)
{
}

void TMenuItem::SetBitmap(const std::string& name)
{
    if (!MenuPictureExists(name))
        throw EInvalidOperation("no picture named '" + name + "'");
    bitmap_ = name;
}

void TMenuItem::Add(TMenuItem* item)
{
    // Only links child and parent. An item added twice is listed twice, and its parent is the last
    // one it was added to.
    item->parent_ = this;
    items_.push_back(item);
}

void TMenuItem::SetParentComponent(TComponent* parent)
{
    // An item read under another item or under a main menu joins that menu tree; TComponent
    // handles any other parent.
    if (auto* item = dynamic_cast<TMenuItem*>(parent))
        item->Add(this);
    else if (auto* menu = dynamic_cast<TMainMenu*>(parent))
        menu->Items().Add(this);
    else
        TComponent::SetParentComponent(parent);
}

void TMenuItem::Click()
{
    CallEvent(OnClick, this);
}

TMenuItem* TMenuItem::FindShortCut(TShortCut shortcut)
{
    // A zero shortcut matches nothing. The item itself is checked before its children.
    if (shortcut != 0 && shortcut_ == shortcut)
        return this;
    for (TMenuItem* item : items_)
        if (TMenuItem* found = item->FindShortCut(shortcut))
            return found;
    return nullptr;
}

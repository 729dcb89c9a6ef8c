#include "ui/menu_item.h"

#include "ui/main_menu.h"
#include "ui/qt/picture.h"
#include "vcl/exceptions.h"
#include "vcl/qt/qt_bridge.h"

#include <QAction>
#include <QMenu>
#include <QPixmap>

TMenuItem::TMenuItem(TComponent* AOwner) : TComponent(AOwner)
{
}

void TMenuItem::SetBitmap(const std::string& name)
{
    if (LoadPicture(ToQString(name)).isNull())
        throw EInvalidOperation("no picture named '" + name + "'");
    bitmap_ = name;
}

void TMenuItem::Add(TMenuItem* item)
{
    item->parent_ = this;
    items_.push_back(item);
}

void TMenuItem::SetParentComponent(TComponent* parent)
{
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
    if (shortcut != 0 && shortcut_ == shortcut)
        return this;
    for (TMenuItem* item : items_)
        if (TMenuItem* found = item->FindShortCut(shortcut))
            return found;
    return nullptr;
}

void TMenuItem::AddTo(QMenu* menu)
{
    if (IsSeparator()) {
        action_ = menu->addSeparator();
        return;
    }
    // Captions hold no accelerator; an ampersand is shown as it stands.
    QString text = ToQString(caption_).replace(QLatin1Char('&'), QLatin1String("&&"));
    if (shortcut_ != 0)
        text += QLatin1Char('\t') + ToQString(ShortCutToText(shortcut_));
    if (items_.empty()) {
        action_ = menu->addAction(text);
        QObject::connect(action_, &QAction::triggered, [this] { Click(); });
    } else {
        QMenu* submenu = menu->addMenu(text);
        action_ = submenu->menuAction();
        for (TMenuItem* item : items_)
            item->AddTo(submenu);
    }
    if (!bitmap_.empty())
        action_->setIcon(QPixmap::fromImage(WithTransparentColor(LoadPicture(ToQString(bitmap_)))));
}

// TMenuItem's rows on the Qt back end: each item is a QAction in a QMenu.

#include "ui/menu_item.h"

#include "ui/menu_item_picture.h"
#include "ui/picture_catalog.h"
#include "ui/qt/picture.h"
#include "vcl/qt/qt_bridge.h"

#include <QAction>
#include <QMenu>
#include <QPixmap>

bool MenuPictureExists(const std::string& name)
{
    return FindPicture(name) != nullptr;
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

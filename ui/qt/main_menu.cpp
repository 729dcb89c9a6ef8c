#include "ui/main_menu.h"

#include "ui/qt/menu_bar_focus.h"
#include "ui/qt/menu_item_accessible.h"
#include "ui/qt/menu_letters.h"
#include "ui/qt/menu_style.h"
#include "ui/qt/virtual_keys.h"
#include "vcl/qt/qt_bridge.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>

namespace {

// Sees every key-down before any widget does. Keys for the menu bar's window
// (or a control in it) are offered to the menu's shortcuts first; while a
// dialog or message box is up the window is blocked and nothing is offered.
class KeyRouter : public QObject {
public:
    KeyRouter(TMainMenu* menu, QWidget* bar) : QObject(bar), menu_(menu), bar_(bar)
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress || QApplication::activeModalWidget() != nullptr)
            return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget == nullptr || widget->window() != bar_->window())
            return false;
        const auto& key = *static_cast<QKeyEvent*>(event);
        const TShortCut shortcut = ShortCutOf(key);
        if (shortcut != 0 && menu_->IsShortCut(shortcut))
            return true;
        if (HandleMenuBarFocusKey(*static_cast<QMenuBar*>(bar_), key))
            return true;
        return HandleMenuBarLetter(*static_cast<QMenuBar*>(bar_), key);
    }

private:
    TMainMenu* menu_;
    QWidget* bar_;
};

} // namespace

TMainMenu::~TMainMenu()
{
    // The bar, its actions and the key router go with the menu.
    delete menuBar_;
}

QMenuBar* TMainMenu::MenuBar()
{
    if (menuBar_ != nullptr)
        return menuBar_;
    InstallMenuItemAccessibility();
    // The menu is always in the window. Said before the bar is made, this
    // also spares the bar's constructor asking the session bus, in a round
    // trip the first paint waits for, whether a desktop-wide menu is there.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
    menuBar_ = new QMenuBar;
    menuBar_->setNativeMenuBar(false);
    for (int i = 0; i < items_->Count(); ++i) {
        TMenuItem* heading = items_->Items(i);
        QMenu* menu = menuBar_->addMenu(ToQString(heading->Caption()).replace(QLatin1Char('&'), QLatin1String("&&")));
        for (int j = 0; j < heading->Count(); ++j)
            heading->Items(j)->AddTo(menu);
        WatchMenuLetters(*menu);
    }
    // Made after the menus, so that it outlives them when the bar goes.
    auto* style = new MenuStyle;
    style->setParent(menuBar_);
    for (QAction* heading : menuBar_->actions())
        ApplyMenuStyle(*heading->menu(), style);
    LetAltReachMenuBar(*menuBar_);
    auto* router = new KeyRouter(this, menuBar_);
    QObject::connect(menuBar_, &QObject::destroyed, router, [this] { menuBar_ = nullptr; });
    return menuBar_;
}

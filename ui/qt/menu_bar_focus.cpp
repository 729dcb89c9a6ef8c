#include "ui/qt/menu_bar_focus.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenuBar>
#include <QProxyStyle>
#include <QStyleOptionMenuItem>

namespace {

// Some desktop styles leave Alt alone to the focused control; here it
// always reaches the menu bar, as on the platform the program comes from.
//
// Styles such as Fusion highlight a heading only while its menu is open, so
// after F10 or Alt alone nothing showed which heading had the keyboard. Here
// the heading the keyboard is on is drawn highlighted, as an open one is.
class AltReachesMenuBar : public QProxyStyle {
public:
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override
    {
        const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
        if (element == CE_MenuBarItem && item != nullptr && widget != nullptr && widget->hasFocus() &&
            (item->state & State_Selected) && !(item->state & State_Sunken)) {
            QStyleOptionMenuItem focused(*item);
            focused.state |= State_Sunken;
            QProxyStyle::drawControl(element, &focused, painter, widget);
            return;
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* answer) const override
    {
        if (hint == SH_MenuBar_AltKeyNavigation)
            return 1;
        return QProxyStyle::styleHint(hint, option, widget, answer);
    }
};

} // namespace

void LetAltReachMenuBar(QMenuBar& bar)
{
    auto* style = new AltReachesMenuBar;
    style->setParent(&bar);
    bar.setStyle(style);
}

bool HandleMenuBarFocusKey(QMenuBar& bar, const QKeyEvent& event)
{
    if (event.key() != Qt::Key_F10 || event.modifiers() != Qt::NoModifier || bar.actions().isEmpty())
        return false;
    // Qt's bar enters its keyboard mode on Alt pressed and released alone;
    // F10 goes the same road, so Esc and the arrows behave alike after both.
    QWidget* target = QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : bar.window();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    QApplication::sendEvent(target, &release);
    return true;
}

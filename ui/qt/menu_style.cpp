/*
 * A proxy style that draws each menu row whose text holds a tab in two passes. First the desktop
 * style draws the row with the caption alone; then the text after the tab is painted right-aligned
 * in the row's rectangle, short of the margin, in the colour the row's state calls for. Rows
 * without a tab, and every other element, go to the base style unchanged. ApplyMenuStyle sets the
 * same style on a menu and on each of its submenus in turn.
 */
#include "ui/qt/menu_style.h"

#include <QAction>
#include <QMenu>
#include <QPainter>
#include <QStyleOptionMenuItem>

namespace {
// Room left at the right end of a row, where a submenu's arrow would stand.
constexpr int RightMargin = 10;
}

void MenuStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                            const QWidget* widget) const
{
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    // This is -1 when the option is not a menu item, so such options take the plain path.
    const qsizetype tab = item != nullptr ? item->text.indexOf(QLatin1Char('\t')) : -1;
    if (element != CE_MenuItem || tab < 0) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    QStyleOptionMenuItem caption(*item);
    // Giving the base style only the caption keeps it from drawing the shortcut in a column of its
    // own.
    caption.text = item->text.left(tab);
    QProxyStyle::drawControl(element, &caption, painter, widget);

    // A disabled row is never drawn in the highlighted colour; it uses the Disabled group's text
    // colour.
    const bool selected = (item->state & State_Selected) && (item->state & State_Enabled);
    const QPalette::ColorGroup group = (item->state & State_Enabled) ? QPalette::Normal : QPalette::Disabled;
    // Saving and restoring keeps the pen and font set here from changing whatever is painted
    // later.
    painter->save();
    painter->setPen(item->palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
    painter->setFont(item->font);
    painter->drawText(item->rect.adjusted(0, 0, -RightMargin, 0), Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine,
                      item->text.mid(tab + 1));
    painter->restore();
}

void ApplyMenuStyle(QMenu& menu, MenuStyle* style)
{
    menu.setStyle(style);
    for (QAction* action : menu.actions())
        if (action->menu() != nullptr)
            ApplyMenuStyle(*action->menu(), style);
}

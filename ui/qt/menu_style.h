#pragma once
// The look of the menus' rows: the shortcut's text stands right-aligned at
// the right end of its row (Qt's own styles set it left-aligned in a column
// of its own); everything else is the desktop style's.

#include <QProxyStyle>

class QMenu;

class MenuStyle : public QProxyStyle {
public:
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;
};

// Gives `menu` and its submenus the style, owned by `owner`.
void ApplyMenuStyle(QMenu& menu, MenuStyle* style);

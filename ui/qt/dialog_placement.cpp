#include "ui/qt/dialog_placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

QPoint DialogPlace(const QRect& screen, const QSize& dialog)
{
    return {screen.left() + (screen.width() - dialog.width()) / 2,
            screen.top() + (screen.height() - dialog.height()) / 3};
}

void PlaceDialog(QWidget& dialog, const QWidget* owner)
{
    const QScreen* screen = owner != nullptr ? owner->screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return;
    dialog.adjustSize();
    // A dialog that was moved before it is shown keeps its place instead of
    // being centred over its owner.
    dialog.move(DialogPlace(screen->geometry(), dialog.size()));
}

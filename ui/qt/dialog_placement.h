#pragma once
// Where the program's dialogs appear: centred across the screen that shows
// the main window, and one third of the free height down. The whole screen
// counts, task bar included.

#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

// The top-left corner for a dialog of `dialog` size on `screen`; both
// divisions truncate toward zero.
QPoint DialogPlace(const QRect& screen, const QSize& dialog);

// Sizes a dialog that is about to be shown and moves it to its place on the
// screen that shows `owner` (the primary screen when there is no owner).
void PlaceDialog(QWidget& dialog, const QWidget* owner);

#pragma once
// What a screen reader can say about the controls of a window: the ones it
// can name neither by their own name nor by a label tied to them, and the
// order in which Tab visits them.

#include <QAccessible>
#include <QApplication>
#include <QStringList>
#include <QWidget>

// A control Tab reaches in `window` as it is shown now.
inline bool TakesTabFocus(const QWidget& widget)
{
    return (widget.focusPolicy() & Qt::TabFocus) != 0 && widget.isVisibleTo(widget.window()) &&
           widget.isEnabled() && widget.focusProxy() == nullptr;
}

// How a control is known in a failure message: its object name or class.
inline QString Known(const QWidget& widget)
{
    return widget.objectName().isEmpty() ? QString::fromLatin1(widget.metaObject()->className())
                                         : widget.objectName();
}

// The controls Tab reaches that have no name and no label.
inline QStringList UnlabelledControls(QWidget& window)
{
    QStringList unlabelled;
    for (QWidget* widget : window.findChildren<QWidget*>()) {
        if (!TakesTabFocus(*widget))
            continue;
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
        const bool named = face != nullptr && !face->text(QAccessible::Name).trimmed().isEmpty();
        const bool labelled = face != nullptr && !face->relations(QAccessible::Label).isEmpty();
        if (!named && !labelled)
            unlabelled << Known(*widget);
    }
    return unlabelled;
}

// The controls in the order Tab visits them, from `first` round to it.
inline QStringList TabOrder(QWidget& first)
{
    QStringList order;
    QWidget* widget = &first;
    do {
        if (TakesTabFocus(*widget))
            order << Known(*widget);
        widget = widget->nextInFocusChain();
    } while (widget != &first && widget != nullptr);
    return order;
}

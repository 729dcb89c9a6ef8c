#pragma once
// While a dialog is up: remembers the active window and the focused control,
// and gives both back when the dialog has closed.

#include <QApplication>
#include <QPointer>
#include <QWidget>

class ModalScope {
public:
    ModalScope() : window_(QApplication::activeWindow()), focus_(QApplication::focusWidget()) {}
    ~ModalScope()
    {
        if (!window_.isNull())
            window_->activateWindow();
        if (!focus_.isNull())
            focus_->setFocus(Qt::ActiveWindowFocusReason);
    }
    ModalScope(const ModalScope&) = delete;
    ModalScope& operator=(const ModalScope&) = delete;

    // The window the dialog belongs to.
    QWidget* Owner() const { return window_.data(); }

private:
    QPointer<QWidget> window_;
    QPointer<QWidget> focus_;
};

#pragma once
// While a dialog is up: remembers the active window and the focused control,
// and gives both back when the dialog has closed, in a way a screen reader
// hears (see activation_announcer.h). The pictures the dialog
// drew go too: Qt's style files each icon it makes under a key of its own in
// the shared pixmap cache, and the next dialog makes new icons, so without
// this every file dialog would leave a few dozen kilobytes behind for good.

#include "ui/qt/activation_announcer.h"

#include <QApplication>
#include <QMainWindow>
#include <QPixmapCache>
#include <QPointer>
#include <QWidget>

class ModalScope {
public:
    ModalScope() : window_(ActiveOrMainWindow()), focus_(FocusIn(window_.data())) {}
    ~ModalScope()
    {
        QPixmapCache::clear();
        if (!window_.isNull())
            window_->activateWindow();
        if (!focus_.isNull())
            focus_->setFocus(Qt::ActiveWindowFocusReason);
        if (!window_.isNull())
            AnnounceActivation(*window_);
    }
    ModalScope(const ModalScope&) = delete;
    ModalScope& operator=(const ModalScope&) = delete;

    // The window the dialog belongs to.
    QWidget* Owner() const { return window_.data(); }

private:
    // Right after another dialog has closed, the window system may not have
    // made the main window active again yet; it is the one to go back to.
    static QWidget* ActiveOrMainWindow()
    {
        if (QWidget* active = QApplication::activeWindow())
            return active;
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->isVisible() && qobject_cast<QMainWindow*>(window) != nullptr)
                return window;
        return nullptr;
    }
    static QWidget* FocusIn(QWidget* window)
    {
        if (QWidget* focus = QApplication::focusWidget())
            return focus;
        return window != nullptr ? window->focusWidget() : nullptr;
    }

    QPointer<QWidget> window_;
    QPointer<QWidget> focus_;
};

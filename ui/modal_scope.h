#pragma once
// While a dialog is up: remembers the active window and the focused control,
// and gives both back when the dialog has closed. The pictures the dialog
// drew go too: Qt's style files each icon it makes under a key of its own in
// the shared pixmap cache, and the next dialog makes new icons, so without
// this every file dialog would leave a few dozen kilobytes behind for good.

#include <QApplication>
#include <QPixmapCache>
#include <QPointer>
#include <QWidget>

class ModalScope {
public:
    ModalScope() : window_(QApplication::activeWindow()), focus_(QApplication::focusWidget()) {}
    ~ModalScope()
    {
        QPixmapCache::clear();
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

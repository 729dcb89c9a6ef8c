#include "ui/qt/activation_announcer.h"

#include <QAccessible>
#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace {

// How long a window may take to become active after its dialog closed, and
// how often it is looked at meanwhile.
constexpr int GiveUpMs = 5000;
constexpr int LookMs = 50;

void Announce(QWidget& window)
{
    QAccessible::State active;
    active.active = true;
    QAccessibleStateChangeEvent activation(&window, active);
    QAccessible::updateAccessibility(&activation);
    QWidget* focus = window.focusWidget();
    if (focus != nullptr && focus->hasFocus()) {
        QAccessibleEvent focused(focus, QAccessible::Focus);
        QAccessible::updateAccessibility(&focused);
    }
}

// Waits for the window's activation, announces it from the event loop (after
// whatever Qt itself says of it) and goes. An activation the window manager
// takes back at once (a deactivation follows it before the event loop gets
// here) is not announced; the watcher waits for the next.
//
// Under a window manager the window system may give the window the keyboard
// while the dialog is still there, and Qt, which then activates the modal
// dialog instead, is left with no active window at all once the dialog has
// gone: the window has the keyboard, but no control has the focus and a
// screen reader heard only the deactivation. Such a window is made the
// active one here.
class ActivationWatcher : public QObject {
public:
    explicit ActivationWatcher(QWidget& window) : QObject(&window), window_(&window)
    {
        window.installEventFilter(this);
        QTimer::singleShot(GiveUpMs, this, &QObject::deleteLater);
        auto* look = new QTimer(this);
        connect(look, &QTimer::timeout, this, &ActivationWatcher::Look);
        look->start(LookMs);
        Look();
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::WindowActivate)
            AnnounceSoon();
        return false;
    }

private:
    void Look()
    {
        if (window_.isNull() || announcing_)
            return;
        if (window_->isActiveWindow()) {
            AnnounceSoon();
        } else if (QApplication::activeWindow() == nullptr && QApplication::activeModalWidget() == nullptr &&
                   window_->windowHandle() != nullptr && QGuiApplication::focusWindow() == window_->windowHandle()) {
            QT_WARNING_PUSH
            QT_WARNING_DISABLE_DEPRECATED
            QApplication::setActiveWindow(window_);
            QT_WARNING_POP
        }
    }

    void AnnounceSoon()
    {
        if (announcing_)
            return;
        announcing_ = true;
        QTimer::singleShot(0, this, [this] {
            announcing_ = false;
            if (window_.isNull()) {
                deleteLater();
            } else if (window_->isActiveWindow()) {
                Announce(*window_);
                deleteLater();
            }
        });
    }

    QPointer<QWidget> window_;
    bool announcing_ = false;
};

} // namespace

void AnnounceActivation(QWidget& window)
{
    // Also without a listener: the activation it may repair is the
    // keyboard's too.
    new ActivationWatcher(window);
}

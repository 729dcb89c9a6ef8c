#include "ui/qt/activation_announcer.h"

#include <QAccessible>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace {

// How long a window may take to become active after its dialog closed.
constexpr int GiveUpMs = 5000;

void Announce(QWidget& window)
{
    if (!window.isActiveWindow())
        return;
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
// whatever Qt itself says of it) and goes.
class ActivationWatcher : public QObject {
public:
    explicit ActivationWatcher(QWidget& window) : QObject(&window), window_(&window)
    {
        window.installEventFilter(this);
        QTimer::singleShot(GiveUpMs, this, &QObject::deleteLater);
        if (window.isActiveWindow())
            AnnounceSoon();
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::WindowActivate)
            AnnounceSoon();
        return false;
    }

private:
    void AnnounceSoon()
    {
        QTimer::singleShot(0, this, [this] {
            if (!window_.isNull())
                Announce(*window_);
            deleteLater();
        });
    }

    QPointer<QWidget> window_;
};

} // namespace

void AnnounceActivation(QWidget& window)
{
    if (!QAccessible::isActive())
        return;
    new ActivationWatcher(window);
}

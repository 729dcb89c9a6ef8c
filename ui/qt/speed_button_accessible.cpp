#include "ui/qt/speed_button_accessible.h"

#include "ui/qt/speed_button_widget.h"

#include <QAccessibleWidget>

namespace {

class SpeedButtonAccessible : public QAccessibleWidget {
public:
    explicit SpeedButtonAccessible(SpeedButtonWidget* button) : QAccessibleWidget(button, QAccessible::Button) {}

    // The button never takes the focus, so pressing is all it offers.
    QStringList actionNames() const override { return {pressAction()}; }
    // The press runs from the event loop, after the caller has had its
    // answer: the command may show a modal dialog, and a screen reader
    // waiting for the answer until the dialog closes would hang.
    void doAction(const QString& actionName) override
    {
        if (actionName == pressAction())
            QMetaObject::invokeMethod(widget(), [button = widget()] { static_cast<SpeedButtonWidget*>(button)->Click(); },
                                      Qt::QueuedConnection);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }
};

QAccessibleInterface* SpeedButtonFactory(const QString& className, QObject* object)
{
    // The widget declares no class of its own to Qt, so it is known by type.
    if (className != QLatin1String("QWidget"))
        return nullptr;
    if (auto* button = dynamic_cast<SpeedButtonWidget*>(object))
        return new SpeedButtonAccessible(button);
    return nullptr;
}

} // namespace

void InstallSpeedButtonAccessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory(SpeedButtonFactory);
        return true;
    }();
    (void)installed;
}

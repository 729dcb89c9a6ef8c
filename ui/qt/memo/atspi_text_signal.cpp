#include "ui/qt/memo/atspi_text_signal.h"

#include <QAccessible>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>

namespace {

// The connection Qt's bridge opens to the accessibility bus, by the name it
// gives it, and the paths it gives its objects.
const QString BridgeConnection = QStringLiteral("a11y");
const QString ObjectPathPrefix = QStringLiteral("/org/a11y/atspi/accessible/");
const QString ApplicationPath = ObjectPathPrefix + QStringLiteral("root");

} // namespace

bool SendAtSpiTextChanged(QObject& object, AtSpiTextChange change, int position, int length, const QString& text)
{
    QDBusConnection bus(BridgeConnection);
    if (!bus.isConnected())
        return false;
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&object);
    if (accessible == nullptr)
        return false;
    const QString path = ObjectPathPrefix + QString::number(QAccessible::uniqueId(accessible));
    QDBusMessage signal =
        QDBusMessage::createSignal(path, QStringLiteral("org.a11y.atspi.Event.Object"), QStringLiteral("TextChanged"));
    // The application the object belongs to, as the bridge names it.
    QDBusArgument application;
    application.beginStructure();
    application << bus.baseService() << QDBusObjectPath(ApplicationPath);
    application.endStructure();
    signal << (change == AtSpiTextChange::Insert ? QStringLiteral("insert") : QStringLiteral("delete")) << position
           << length << QVariant::fromValue(QDBusVariant(text)) << QVariant::fromValue(application);
    return bus.send(signal);
}

#include "ui/qt/stored_settings.h"

#include <QSettings>

void StoreNoSettings()
{
    // A folder below a device file can never be created, so a settings file
    // there is neither read nor written, and nothing is left behind even by
    // the dialogs' own clean-up at exit.
    const QString nowhere = QStringLiteral("/dev/null/listok-stores-nothing");
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, nowhere);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, nowhere);
}

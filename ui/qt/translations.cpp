#include "ui/qt/translations.h"

#include "ui/qt/own_catalog.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibraryInfo>

Translations::Translations(const QLocale& locale)
{
    // Debian installs Qt's catalogs for every language in one package; the
    // first of the user's languages that has one wins.
    if (!qt_.load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                  QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return;
    QCoreApplication::installTranslator(&qt_);
    // The catalog's file name tells its language: "qtbase_ru.qm", "qtbase_pt_BR.qm".
    own_ = OwnCatalog(QFileInfo(qt_.filePath()).completeBaseName().section(QLatin1Char('_'), 1, 1));
    if (own_)
        QCoreApplication::installTranslator(own_.get());
}

Translations::~Translations()
{
    if (own_)
        QCoreApplication::removeTranslator(own_.get());
    QCoreApplication::removeTranslator(&qt_);
}

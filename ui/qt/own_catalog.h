#pragma once
// This program's own words in other languages: the font chooser's words
// that Qt's catalogs do not hold (its title, the colour and script labels,
// the colour and script names). The catalog is compiled in, so nothing but
// Qt's own catalogs has to be installed.

#include <QString>
#include <QTranslator>

#include <memory>

// The catalog for `language` ("ru"), or null when there is none.
std::unique_ptr<QTranslator> OwnCatalog(const QString& language);

#pragma once
// The user's language for what Qt draws on its own (the file and colour
// dialogs, the buttons of message boxes, the text area's context menu) and
// for the font chooser: Qt's own catalogs for the locale's languages, and
// this program's catalog for the words Qt has none for. English where no
// catalog speaks the user's language.

#include <QLocale>
#include <QTranslator>

#include <memory>

class Translations {
public:
    // Installs the catalogs of the first of `locale`'s languages that Qt
    // has a catalog for.
    explicit Translations(const QLocale& locale);
    // Takes the catalogs away again: English from then on.
    ~Translations();
    Translations(const Translations&) = delete;
    Translations& operator=(const Translations&) = delete;

private:
    QTranslator qt_;
    std::unique_ptr<QTranslator> own_;
};

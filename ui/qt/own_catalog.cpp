/*
 * Supplies compiled-in translations for words that Qt's own catalogs lack. OwnCatalog picks a
 * table by language code and wraps it in a BuiltInCatalog. BuiltInCatalog is a QTranslator that
 * looks up each request by context and source text and returns the UTF-8 translation. The
 * translator only views the table, which is static, so the table stays valid for as long as the
 * translator lives.
 */
#include "ui/qt/own_catalog.h"

#include <QLatin1StringView>

#include <array>
#include <cstring>
#include <span>

namespace {

// One translation: the Qt context, the English source text and its UTF-8 translation, all as
// static strings.
struct Entry {
    const char* context;
    const char* source;
    const char* translation;
};

// Russian, as a desktop of that language names these things.
constexpr std::array<Entry, 34> Russian{{
    {"FontDialogWindow", "Font", "Шрифт"},
    {"FontDialogWindow", "&Color:", "&Цвет:"},
    {"FontDialogWindow", "Sc&ript:", "На&бор символов:"},
    {"FontDialogWindow", "Black", "Чёрный"},
    {"FontDialogWindow", "Maroon", "Тёмно-красный"},
    {"FontDialogWindow", "Green", "Зелёный"},
    {"FontDialogWindow", "Olive", "Оливковый"},
    {"FontDialogWindow", "Navy", "Тёмно-синий"},
    {"FontDialogWindow", "Purple", "Фиолетовый"},
    {"FontDialogWindow", "Teal", "Сине-зелёный"},
    {"FontDialogWindow", "Gray", "Серый"},
    {"FontDialogWindow", "Silver", "Серебристый"},
    {"FontDialogWindow", "Red", "Красный"},
    {"FontDialogWindow", "Lime", "Ярко-зелёный"},
    {"FontDialogWindow", "Yellow", "Жёлтый"},
    {"FontDialogWindow", "Blue", "Синий"},
    {"FontDialogWindow", "Fuchsia", "Фуксия"},
    {"FontDialogWindow", "Aqua", "Голубой"},
    {"FontDialogWindow", "White", "Белый"},
    {"FontDialogWindow", "Western", "Западноевропейский"},
    {"FontDialogWindow", "Central European", "Центральноевропейский"},
    {"FontDialogWindow", "Baltic", "Балтийский"},
    {"FontDialogWindow", "Turkish", "Турецкий"},
    {"FontDialogWindow", "Vietnamese", "Вьетнамский"},
    {"FontDialogWindow", "Cyrillic", "Кириллица"},
    {"FontDialogWindow", "Greek", "Греческий"},
    {"FontDialogWindow", "Hebrew", "Иврит"},
    {"FontDialogWindow", "Arabic", "Арабский"},
    {"FontDialogWindow", "Thai", "Тайский"},
    {"FontDialogWindow", "Japanese", "Японский"},
    {"FontDialogWindow", "Hangul", "Корейский"},
    {"FontDialogWindow", "Chinese GB2312", "Китайский GB2312"},
    {"FontDialogWindow", "Chinese Big5", "Китайский Big5"},
    {"FontDialogWindow", "Symbol", "Символьный"},
}};

class BuiltInCatalog : public QTranslator {
public:
    explicit BuiltInCatalog(std::span<const Entry> entries) : entries_(entries) {}

    QString translate(const char* context, const char* source, const char*, int) const override
    {
        // An empty result tells Qt this catalog has no translation, so Qt falls through to its
        // other catalogs or to the source text.
        if (context == nullptr || source == nullptr)
            return {};
        // A linear search over the table. The disambiguation and the plural count are ignored, so
        // every form of a source text gets the same translation.
        for (const Entry& entry : entries_)
            if (std::strcmp(entry.context, context) == 0 && std::strcmp(entry.source, source) == 0)
                return QString::fromUtf8(entry.translation);
        return {};
    }
    // No file stands behind this catalog; its entries are compiled in, so it reports itself as
    // never empty.
    bool isEmpty() const override { return false; }

private:
    std::span<const Entry> entries_;
};

} // namespace

std::unique_ptr<QTranslator> OwnCatalog(const QString& language)
{
    // Only an exact match counts: "ru_RU" or "RU" gives null.
    if (language == QLatin1StringView("ru"))
        return std::make_unique<BuiltInCatalog>(Russian);
    return nullptr;
}

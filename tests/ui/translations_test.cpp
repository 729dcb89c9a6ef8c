// The user's language in what Qt draws by itself and in the font chooser:
// Russian from Qt's catalogs and the program's own, another language from
// Qt's catalogs with English where they have no word, English without one.

#include "ui/qt/font_dialog_window.h"
#include "ui/qt/memo/view.h"
#include "ui/qt/translations.h"
#include "vcl/code_page.h"
#include "vcl/font.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

#include <memory>

namespace {

// Collects the captions of every child of the window: label texts, then group box titles, then
// button texts. Duplicates are kept. A test can then look for a word without knowing which widget
// holds it.
QStringList Texts(const QWidget& window)
{
    QStringList texts;
    for (const QLabel* label : window.findChildren<QLabel*>())
        texts << label->text();
    for (const QGroupBox* group : window.findChildren<QGroupBox*>())
        texts << group->title();
    for (const QAbstractButton* button : window.findChildren<QAbstractButton*>())
        texts << button->text();
    return texts;
}

// Qt's own save dialog is built instead of the native one, so its buttons take their words from
// Qt's catalogs. It is never shown. findChild returns the first button box it finds.
QString SaveDialogButton(QDialogButtonBox::StandardButton which)
{
    QFileDialog dialog;
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    return dialog.findChild<QDialogButtonBox*>()->button(which)->text();
}

// Returns the text of the context menu entry named "edit-copy", or an empty string when there is
// none, so a missing entry fails the comparison. The unique_ptr owns the menu and deletes it on
// return.
QString CopyItem()
{
    MemoView view(Utf8CodePage());
    std::unique_ptr<QMenu> menu(view.CreateContextMenu());
    for (const QAction* action : menu->actions())
        if (action->objectName() == QLatin1String("edit-copy"))
            return action->text();
    return {};
}

} // namespace

TEST(Translations, RussianDialogsContextMenuAndFontChooser)
{
    // The Translations object is held for the whole test. Every dialog and menu below is built
    // while it is alive.
    const Translations russian(QLocale(QLocale::Russian, QLocale::Russia));
    EXPECT_EQ(SaveDialogButton(QDialogButtonBox::Save), "&Сохранить");
    EXPECT_EQ(SaveDialogButton(QDialogButtonBox::Cancel), "Отмена");
    EXPECT_EQ(CopyItem(), "&Копировать") << "and no shortcut: Ctrl+C centres the text here";

    FontDialogWindow window(TFont(), nullptr);
    EXPECT_EQ(window.windowTitle(), "Шрифт");
    const QStringList texts = Texts(window);
    for (const char* expected : {"&Шрифт:", "&Начертание:", "&Размер:", "Эффекты", "Зачёр&кнутый", "П&одчёркнутый",
                                 "&Цвет:", "Пример", "На&бор символов:", "OK", "Отмена"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(expected))) << expected;
    // The colour list is found by its object name. Only rows 0 and 15 are checked.
    const auto* colors = window.findChild<QComboBox*>(QStringLiteral("colorBox"));
    EXPECT_EQ(colors->itemText(0), "Чёрный");
    EXPECT_EQ(colors->itemText(15), "Белый");
}

TEST(Translations, AnotherLanguageTakesQtsWordsAndEnglishForTheRest)
{
    const Translations german(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(SaveDialogButton(QDialogButtonBox::Cancel), "Abbrechen");
    FontDialogWindow window(TFont(), nullptr);
    const QStringList texts = Texts(window);
    // One word comes from Qt's German catalog and the next stays English, so both sources of words
    // are tested in the same window.
    EXPECT_FALSE(texts.contains("&Font:")) << "Qt's catalog names the face list";
    EXPECT_TRUE(texts.contains("&Color:")) << "no catalog has this word in German";
    EXPECT_EQ(window.windowTitle(), "Font");
}

TEST(Translations, EnglishWithoutACatalogAndOnceTheyAreGone)
{
    {
        // A Russian Translations is created and destroyed in this inner scope first. The English
        // results below therefore also show that its words are gone once it is destroyed.
        const Translations russian(QLocale(QLocale::Russian, QLocale::Russia));
    }
    // Esperanto has no catalog, so every text should stay the English source.
    const Translations none(QLocale(QLocale::Esperanto));
    EXPECT_EQ(SaveDialogButton(QDialogButtonBox::Cancel), "Cancel");
    EXPECT_EQ(CopyItem(), "&Copy");
    FontDialogWindow window(TFont(), nullptr);
    const QStringList texts = Texts(window);
    for (const char* expected : {"&Font:", "Font st&yle:", "&Size:", "&Color:", "Sc&ript:"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(expected))) << expected;
}

// The font chooser driven as a user would: where it starts, what each choice
// changes in the confirmed font, and what it leaves as it was.

#include "support/modal.h"
#include "support/widget_driving.h"
#include "ui/font_dialog.h"
#include "ui/qt/font_dialog_window.h"
#include "vcl/qt/qt_bridge.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include <functional>

namespace {

using Choice = std::function<void(FontDialogWindow&)>;

// The default font on another face, script and style.
TFont Font(const char* face, TFontCharset charset = DEFAULT_CHARSET, TFontStyles style = 0)
{
    TFont font;
    font.Name = face;
    font.Charset = charset;
    font.Style = style;
    return font;
}

// A face other than `face` that has Latin letters, whichever the machine has.
QString AnotherFace(const QString& face)
{
    // Walks the families in the database's order and returns the first match, so the face found
    // depends on the machine; private families are skipped because the face list never offers
    // them.
    for (const QString& family : QFontDatabase::families())
        if (family.compare(face, Qt::CaseInsensitive) != 0 && !QFontDatabase::isPrivateFamily(family) &&
            QFontDatabase::writingSystems(family).contains(QFontDatabase::Latin))
            return family;
    // Empty when the machine has no second Latin face; AnotherFaceTakesTheScriptItsBoxShows
    // asserts against that.
    return {};
}

// Fixture holding one TFontDialog that every run in a test reuses, so whatever a run leaves in the
// dialog carries into the next run; PickingAColourGivesItsPlainValueForThisDialogOnly relies on
// that.
class FontDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Point sizes and pixel heights convert at 96/72 here, e.g. 12 points is 16 pixels; on
        // another dpi every expected height and size below would be wrong, so the test stops
        // instead.
        ASSERT_EQ(QGuiApplication::primaryScreen()->logicalDotsPerInchY(), 96.0)
            << "the sizes and heights below are those of a 96 dpi screen";
    }

    // Runs the dialog on `start`: `choose` acts in the window, then `end`
    // closes it. Returns what Execute returned.
    bool Run(const TFont& start, const Choice& choose, const std::function<void(QDialog&)>& end = ClickOk)
    {
        // Set before Execute so the window opens on `start`; once Execute returns, dialog.Font
        // holds what the tests compare.
        dialog.Font = start;
        bool confirmed = false;
        // The first lambda gets the open window, makes the choices and then ends it (ClickOk by
        // default); the second runs Execute and keeps its result.
        WithModal<FontDialogWindow>(
            [&](FontDialogWindow& window) {
                choose(window);
                end(window);
            },
            [&] { confirmed = dialog.Execute(); });
        // False when the window ended without OK, as CancelOrClosingChangesNothing checks for
        // Cancel, Escape and close.
        return confirmed;
    }

    // Built with a null owner.
    TFontDialog dialog{nullptr};
};

} // namespace

TEST_F(FontDialogTest, ConfirmedUntouchedItTakesTheFaceShownAndKeepsScriptAndColour)
{
    const TFont start; // a face no Linux machine has, 11 pixels, the default script, the window text colour
    // QFontInfo reports the family Qt actually resolves for the missing face; that substitute is
    // what the dialog should show and confirm.
    const QString drawn = QFontInfo(ToQFont(start)).family();
    // Guards the premise: if the machine had the face, no substitution would be tested.
    ASSERT_NE(drawn, ToQString(start.Name));
    EXPECT_TRUE(Run(start, [&](FontDialogWindow& w) {
        EXPECT_EQ(Part<QLineEdit>(w, "faceEdit").text(), drawn);
        EXPECT_EQ(Current(Part<QListWidget>(w, "faceList")), drawn);
        // 11 pixels at 96 dpi is 11 × 72 / 96 = 8.25 points, shown rounded as 8.
        EXPECT_EQ(Part<QLineEdit>(w, "sizeEdit").text(), "8");
        EXPECT_EQ(Current(Part<QListWidget>(w, "sizeList")), "8");
    }));
    // Only Name differs from the start: height, charset and colour come back as they were.
    TFont expected = start;
    expected.Name = drawn.toStdString();
    EXPECT_EQ(dialog.Font, expected);
}

TEST_F(FontDialogTest, StartsOnTheNamedFaceAnyCaseAndOnThePointSizeOfTheHeight)
{
    // Each case gives the start name and pixel height, then what the face list, face box, size box
    // and size list should show.
    const struct {
        const char* name;
        int height;
        const char* face;
        const char* size;
        const char* listed; // the size list's marked entry
    } cases[] = {
        {"DejaVu Serif", -13, "DejaVu Serif", "10", "10"},
        {"dejavu sans mono", -16, "DejaVu Sans Mono", "12", "12"},
        {"DejaVu Sans", -20, "DejaVu Sans", "15", ""},
        {"DejaVu Sans", -21, "DejaVu Sans", "16", "16"},
        {"DejaVu Sans", -96, "DejaVu Sans", "72", "72"},
        {"DejaVu Sans", -1, "DejaVu Sans", "1", ""},
    };
    // Heights convert as pixels × 72 / 96, rounded: -13 gives 9.75 and so 10; -20 gives 15, which
    // the list lacks, so nothing is marked; -21 gives 15.75 and so 16; -1 gives 0.75 and so 1, not
    // 0.
    for (const auto& c : cases) {
        TFont start = Font(c.name);
        start.Height = c.height;
        Run(start, [&](FontDialogWindow& w) {
            EXPECT_EQ(Current(Part<QListWidget>(w, "faceList")), c.face) << c.name;
            EXPECT_EQ(Part<QLineEdit>(w, "faceEdit").text(), c.face) << c.name;
            EXPECT_EQ(Part<QLineEdit>(w, "sizeEdit").text(), c.size) << c.height;
            EXPECT_EQ(Current(Part<QListWidget>(w, "sizeList")), c.listed) << c.height;
        });
        // The confirmed name takes the list's spelling, so "dejavu sans mono" comes back
        // capitalised.
        EXPECT_EQ(dialog.Font.Name, c.face);
    }
}

TEST_F(FontDialogTest, ChoosingOnlyASizeGivesItsHeightAndKeepsScriptAndColour)
{
    const struct {
        bool typed; // typed in the size box, else clicked in the size list
        const char* size;
        int height;
    } cases[] = {{false, "10", -13}, {false, "8", -11}, {false, "72", -96}, {true, "15", -20}, {true, "9", -12}};
    // Sizes convert back as points × 96 / 72, rounded and negated: 10 gives 13.33 and so -13, 8
    // gives 10.67 and so -11, 9 gives -12, and a typed 15 gives -20 though the list lacks 15.
    for (const auto& c : cases) {
        TFont start = Font("DejaVu Sans");
        // The start is 12 points, so each chosen size differs from it.
        start.Height = -16;
        Run(start, [&](FontDialogWindow& w) {
            auto& list = Part<QListWidget>(w, "sizeList");
            if (c.typed)
                Type(Part<QLineEdit>(w, "sizeEdit"), c.size);
            else
                Click(list, c.size);
            // The list marks the size chosen when it offers it, and nothing else.
            const bool listed = !list.findItems(c.size, Qt::MatchExactly).isEmpty();
            // A typed 15 leaves the list unmarked; a typed 9 marks its entry as a click would.
            EXPECT_EQ(Current(list), listed ? c.size : "") << c.size;
            EXPECT_EQ(Part<QLineEdit>(w, "sizeEdit").text(), c.size);
        });
        TFont expected = start;
        expected.Height = c.height;
        // Only Height changes from the start.
        EXPECT_EQ(dialog.Font, expected) << c.size;
    }
}

TEST_F(FontDialogTest, AnotherFaceTakesTheScriptItsBoxShows)
{
    // The fourth case needs a face whose script entries this test does not know in advance.
    const QString other = AnotherFace("DejaVu Sans");
    ASSERT_FALSE(other.isEmpty());
    const struct {
        TFontCharset start; // on DejaVu Sans
        QString face;
        const char* shown; // "" for any entry the face offers first
        int charset;       // -1: whatever the box shows
    } cases[] = {
        {177, "DejaVu Serif", "Western", 0},       // no Hebrew there: its first script
        {204, "DejaVu Sans Mono", "Cyrillic", 204}, // offered there too: kept
        {DEFAULT_CHARSET, "DejaVu Sans Mono", "Western", 0},
        {DEFAULT_CHARSET, other, "", -1},
    };
    for (const auto& c : cases) {
        // The script box's data as it stood before OK, compared after Execute with the stored
        // charset.
        QVariant shown;
        Run(Font("DejaVu Sans", c.start), [&](FontDialogWindow& w) {
            Click(Part<QListWidget>(w, "faceList"), c.face);
            auto& scripts = Part<QComboBox>(w, "scriptBox");
            // For the machine-dependent face only the entry's data is compared, not its label.
            if (*c.shown != '\0') {
                EXPECT_EQ(scripts.currentText(), c.shown) << c.face.toStdString();
            }
            shown = scripts.currentData();
        });
        // An invalid QVariant means the box had no current entry.
        ASSERT_TRUE(shown.isValid()) << c.face.toStdString() << " shows no script";
        EXPECT_EQ(dialog.Font.Name, c.face.toStdString());
        // The confirmed charset is the number the shown entry carries, even when the start charset
        // differed, as 177 becoming 0 shows.
        EXPECT_EQ(dialog.Font.Charset, shown.toInt()) << c.face.toStdString();
        if (c.charset >= 0) {
            EXPECT_EQ(dialog.Font.Charset, c.charset) << c.face.toStdString();
        }
    }
}

TEST_F(FontDialogTest, TheStartFaceAgainIsNoNewFace)
{
    const QString other = AnotherFace("DejaVu Sans");
    // Both routes end on the start face, which must not count as a new face: the charset stays
    // DEFAULT_CHARSET instead of taking Western, 0, as the move to DejaVu Sans Mono from
    // DEFAULT_CHARSET does in AnotherFaceTakesTheScriptItsBoxShows.
    const std::pair<const char*, Choice> cases[] = {
        {"typed in another case", [](FontDialogWindow& w) { Type(Part<QLineEdit>(w, "faceEdit"), "dejavu sans"); }},
        {"left and chosen again",
         [&](FontDialogWindow& w) {
             Click(Part<QListWidget>(w, "faceList"), other);
             Click(Part<QListWidget>(w, "faceList"), "DejaVu Sans");
         }},
    };
    for (const auto& [what, choose] : cases) {
        Run(Font("DejaVu Sans"), choose);
        // The list's spelling, not the lower case typed.
        EXPECT_EQ(dialog.Font.Name, "DejaVu Sans") << what;
        EXPECT_EQ(dialog.Font.Charset, DEFAULT_CHARSET) << what;
    }
}

TEST_F(FontDialogTest, OkWaitsForAFaceNamedInFullAndASize)
{
    Run(Font("DejaVu Sans"), [](FontDialogWindow& w) {
        auto& face = Part<QLineEdit>(w, "faceEdit");
        auto& size = Part<QLineEdit>(w, "sizeEdit");
        // A prefix moves the list's mark to the nearest face, but OK stays disabled until the
        // whole name matches a face.
        Type(face, "DejaVu Se");
        EXPECT_EQ(Current(Part<QListWidget>(w, "faceList")), "DejaVu Serif") << "the list shows the nearest face";
        EXPECT_FALSE(OkButton(w).isEnabled()) << "a face named in part";
        Type(face, "No Such Face Anywhere");
        EXPECT_FALSE(OkButton(w).isEnabled()) << "a face no one has";
        // The whole-name match ignores case.
        Type(face, "DEJAVU SERIF");
        EXPECT_TRUE(OkButton(w).isEnabled());
        // An empty size and a zero size both disable OK; a positive size enables it again.
        Type(size, "");
        EXPECT_FALSE(OkButton(w).isEnabled()) << "no size";
        Type(size, "0");
        EXPECT_FALSE(OkButton(w).isEnabled()) << "size 0";
        // 11 points gives 11 × 96 / 72 = 14.67 pixels, rounded to a height of -15, confirmed by
        // the default OK.
        Type(size, "11");
    });
    // Stored in the list's spelling, not the upper case typed.
    EXPECT_EQ(dialog.Font.Name, "DejaVu Serif");
    EXPECT_EQ(dialog.Font.Height, -15);
}

TEST_F(FontDialogTest, ScriptBoxOffersTheFacesScriptsAndStartsOnTheFontsOwn)
{
    // The four Latin entries each face below lists first, in this order.
    const QStringList latin = {"Western", "Central European", "Baltic", "Turkish"};
    const struct {
        const char* face;
        TFontCharset charset;
        QStringList entries;
        const char* shown;
    } cases[] = {
        {"DejaVu Sans Mono", 178, latin + QStringList{"Cyrillic", "Greek", "Arabic"}, "Arabic"},
        {"DejaVu Serif", 177, latin + QStringList{"Vietnamese", "Cyrillic", "Greek"}, "Western"},
        {"DejaVu Sans", 204, latin + QStringList{"Vietnamese", "Cyrillic", "Greek", "Hebrew", "Arabic"}, "Cyrillic"},
        {"DejaVu Sans", 186, latin + QStringList{"Vietnamese", "Cyrillic", "Greek", "Hebrew", "Arabic"}, "Baltic"},
    };
    // Entries must match in order; a start charset the face lacks, 177 on DejaVu Serif, shows the
    // first entry, Western, yet the stored charset stays 177 because nothing was picked.
    for (const auto& c : cases) {
        Run(Font(c.face, c.charset), [&](FontDialogWindow& w) {
            auto& scripts = Part<QComboBox>(w, "scriptBox");
            EXPECT_EQ(Entries(scripts), c.entries) << c.face;
            EXPECT_EQ(scripts.currentText(), c.shown) << c.face << " on " << int(c.charset);
        });
        EXPECT_EQ(dialog.Font.Charset, c.charset) << "not picked, so not changed";
    }
}

TEST_F(FontDialogTest, PickingAScriptSetsTheCharsetEvenTheOneShown)
{
    const struct {
        TFontCharset start;
        const char* script;
        TFontCharset charset;
    } cases[] = {
        {DEFAULT_CHARSET, "Cyrillic", 204}, {DEFAULT_CHARSET, "Greek", 161},
        {DEFAULT_CHARSET, "Western", 0},    {DEFAULT_CHARSET, "Hebrew", 177},
        {204, "Central European", 238},     {DEFAULT_CHARSET, "Vietnamese", 163},
    };
    // A pick sets the charset even when it only repeats the entry shown: Western picked from
    // DEFAULT_CHARSET gives 0; from 204, Central European gives 238.
    for (const auto& c : cases) {
        Run(Font("DejaVu Sans", c.start),
            [&](FontDialogWindow& w) { Pick(Part<QComboBox>(w, "scriptBox"), c.script); });
        EXPECT_EQ(dialog.Font.Charset, c.charset) << c.script;
    }
}

TEST_F(FontDialogTest, TheStyleGivesBoldAndItalic)
{
    const struct {
        const char* face;
        const char* style;
        TFontStyles expected; // the start has bold and underline
    } cases[] = {
        {"DejaVu Sans", "Book", fsUnderline},
        {"DejaVu Sans", "Bold", fsBold | fsUnderline},
        {"DejaVu Sans", "Oblique", fsItalic | fsUnderline},
        {"DejaVu Sans", "Bold Oblique", fsBold | fsItalic | fsUnderline},
        {"DejaVu Sans", "ExtraLight", fsUnderline},
        {"DejaVu Serif", "Italic", fsItalic | fsUnderline},
        {"DejaVu Serif", "Condensed Bold Italic", fsBold | fsItalic | fsUnderline},
    };
    // Bold in the style name gives fsBold and Italic or Oblique gives fsItalic; Book, ExtraLight
    // or Condensed add neither. The start's bold is dropped unless the name says Bold, while
    // underline is kept in every case.
    for (const auto& c : cases) {
        Run(Font(c.face, DEFAULT_CHARSET, fsBold | fsUnderline),
            [&](FontDialogWindow& w) { Click(Part<QListWidget>(w, "styleList"), c.style); });
        EXPECT_EQ(dialog.Font.Style, c.expected) << c.face << " " << c.style;
    }
}

TEST_F(FontDialogTest, StartsOnTheStyleOfTheFontsWeightAndSlant)
{
    const struct {
        const char* face;
        TFontStyles style;
        const char* shown;
    } cases[] = {
        {"DejaVu Sans", 0, "Book"},           {"DejaVu Sans", fsBold, "Bold"},
        {"DejaVu Sans", fsItalic, "Oblique"}, {"DejaVu Serif", fsBold | fsItalic, "Bold Italic"},
        {"DejaVu Serif", 0, "Book"},
    };
    // Weight and slant choose the face's own style name: italic shows as Oblique on DejaVu Sans
    // but Italic on DejaVu Serif.
    for (const auto& c : cases) {
        Run(Font(c.face, DEFAULT_CHARSET, c.style), [&](FontDialogWindow& w) {
            EXPECT_EQ(Current(Part<QListWidget>(w, "styleList")), c.shown) << c.face << " " << int(c.style);
            EXPECT_EQ(Part<QLineEdit>(w, "styleEdit").text(), c.shown);
        });
        // Opening on a style without clicking one leaves Style as given.
        EXPECT_EQ(dialog.Font.Style, c.style) << c.face << " " << c.shown;
    }
}

TEST_F(FontDialogTest, AnotherFaceKeepsTheNearestStyle)
{
    // DejaVu Sans offers Oblique rather than Italic, so the nearest style to Bold Italic is Bold
    // Oblique, and both bits survive.
    Run(Font("DejaVu Serif", DEFAULT_CHARSET, fsBold | fsItalic), [](FontDialogWindow& w) {
        Click(Part<QListWidget>(w, "faceList"), "DejaVu Sans");
        EXPECT_EQ(Current(Part<QListWidget>(w, "styleList")), "Bold Oblique");
    });
    EXPECT_EQ(dialog.Font.Style, fsBold | fsItalic);
}

TEST_F(FontDialogTest, UnderlineAndStrikeoutFollowTheirBoxes)
{
    const struct {
        TFontStyles start;
        bool clickUnderline, clickStrikeout;
        TFontStyles expected;
    } cases[] = {
        {0, true, false, fsUnderline},
        {0, false, true, fsStrikeOut},
        {0, true, true, fsUnderline | fsStrikeOut},
        {fsUnderline | fsStrikeOut, false, false, fsUnderline | fsStrikeOut},
        {fsBold | fsUnderline | fsStrikeOut, true, true, fsBold},
    };
    // The boxes open matching the start bits, and each click flips its own bit; the last case
    // shows clearing both leaves the other bits, here fsBold, alone.
    for (const auto& c : cases) {
        Run(Font("DejaVu Sans", DEFAULT_CHARSET, c.start), [&](FontDialogWindow& w) {
            auto& underline = Part<QCheckBox>(w, "underlineBox");
            auto& strikeout = Part<QCheckBox>(w, "strikeoutBox");
            EXPECT_EQ(underline.isChecked(), (c.start & fsUnderline) != 0);
            EXPECT_EQ(strikeout.isChecked(), (c.start & fsStrikeOut) != 0);
            if (c.clickUnderline)
                Toggle(underline);
            if (c.clickStrikeout)
                Toggle(strikeout);
        });
        EXPECT_EQ(dialog.Font.Style, c.expected) << "from " << int(c.start);
    }
}

TEST_F(FontDialogTest, ColourBoxStartsOnTheFontsColourAsStored)
{
    const struct {
        TColor color;
        int row;
        const char* shown;
    } cases[] = {
        {clWindowText, -1, ""}, {clMaroon, 1, "Maroon"}, {clNavy, 4, "Navy"},
        {clWhite, 15, "White"}, {0x123456, -1, ""},      {clBlack, 0, "Black"},
    };
    // The box holds 16 fixed colours, Black at row 0 and White at 15; a colour outside them, the
    // system clWindowText or 0x123456, leaves no current row (-1) and empty text.
    for (const auto& c : cases) {
        TFont start = Font("DejaVu Sans");
        start.Color = c.color;
        Run(start, [&](FontDialogWindow& w) {
            auto& colors = Part<QComboBox>(w, "colorBox");
            EXPECT_EQ(colors.count(), 16);
            EXPECT_EQ(colors.currentIndex(), c.row) << std::hex << c.color;
            EXPECT_EQ(colors.currentText(), c.shown) << std::hex << c.color;
        });
        EXPECT_EQ(dialog.Font.Color, c.color) << "not picked, so not changed";
    }
}

TEST_F(FontDialogTest, PickingAColourGivesItsPlainValueForThisDialogOnly)
{
    const struct {
        TColor start;
        const char* name;
        TColor expected;
    } cases[] = {
        {clWindowText, "Maroon", 0x000080}, {clWindowText, "Navy", 0x800000}, {clWindowText, "Black", 0x000000},
        {clWindowText, "Olive", 0x008080},  {clRed, "Aqua", 0xFFFF00},        {clMaroon, "Maroon", clMaroon},
    };
    // Expected values use TColor's blue-green-red byte order from high to low: Maroon, red 0x80,
    // is 0x000080, and Navy, blue 0x80, is 0x800000.
    for (const auto& c : cases) {
        TFont start = Font("DejaVu Sans");
        start.Color = c.start;
        Run(start, [&](FontDialogWindow& w) { Pick(Part<QComboBox>(w, "colorBox"), c.name); });
        EXPECT_EQ(dialog.Font.Color, c.expected) << c.name;
    }
    // The pick was this dialog's: the next one leaves the colour alone.
    TFont start = Font("DejaVu Sans");
    start.Color = clWindowText;
    // No choice, then OK.
    Run(start, [](FontDialogWindow&) {});
    EXPECT_EQ(dialog.Font.Color, clWindowText);
}

TEST_F(FontDialogTest, TheSampleShowsTheChosenFont)
{
    Run(Font("DejaVu Sans"), [](FontDialogWindow& w) {
        auto& sample = Part<QLabel>(w, "sampleText");
        // Before any pick the sample uses the QColor converted from clWindowText.
        EXPECT_EQ(sample.palette().color(QPalette::WindowText), ToQColor(clWindowText));
        Click(Part<QListWidget>(w, "faceList"), "DejaVu Serif");
        Click(Part<QListWidget>(w, "styleList"), "Bold Italic");
        // 12 points at 96 dpi is 16 pixels, the pixelSize checked below.
        Click(Part<QListWidget>(w, "sizeList"), "12");
        Toggle(Part<QCheckBox>(w, "strikeoutBox"));
        Pick(Part<QComboBox>(w, "colorBox"), "Red");
        const QFont font = sample.font();
        // QFontInfo gives the resolved family, so this checks the face is really drawn, not only
        // requested.
        EXPECT_EQ(QFontInfo(font).family(), "DejaVu Serif");
        EXPECT_EQ(font.pixelSize(), 16);
        EXPECT_TRUE(font.bold());
        EXPECT_TRUE(font.italic());
        EXPECT_TRUE(font.strikeOut());
        EXPECT_FALSE(font.underline());
        EXPECT_EQ(sample.palette().color(QPalette::WindowText), QColor(Qt::red));
    });
}

TEST_F(FontDialogTest, CancelOrClosingChangesNothing)
{
    // Three ways to end without OK; each must make Execute return false and leave Font exactly as
    // set.
    const std::pair<const char*, std::function<void(QDialog&)>> ends[] = {
        {"Cancel",
         [](QDialog& w) {
             QPushButton* cancel = Part<QDialogButtonBox>(w, "buttonBox").button(QDialogButtonBox::Cancel);
             QTest::mouseClick(cancel, Qt::LeftButton);
         }},
        {"Escape", [](QDialog& w) { QTest::keyClick(&w, Qt::Key_Escape); }},
        {"close", [](QDialog& w) { w.close(); }},
    };
    const QString other = AnotherFace("DejaVu Sans");
    for (const auto& [how, end] : ends) {
        const TFont start = Font("DejaVu Sans");
        // Every kind of choice is made first, so a leak of any one of them into Font shows in the
        // comparison.
        const bool confirmed = Run(
            start,
            [&](FontDialogWindow& w) {
                Click(Part<QListWidget>(w, "faceList"), other);
                Type(Part<QLineEdit>(w, "sizeEdit"), "30");
                Toggle(Part<QCheckBox>(w, "underlineBox"));
                Pick(Part<QComboBox>(w, "colorBox"), "Red");
                Pick(Part<QComboBox>(w, "scriptBox"), "Western");
            },
            end);
        EXPECT_FALSE(confirmed) << how;
        EXPECT_EQ(dialog.Font, start) << how;
    }
}

TEST_F(FontDialogTest, OffersFacesAndStandardSizesAndOnlyOkAndCancel)
{
    Run(Font("DejaVu Sans"), [](FontDialogWindow& w) {
        EXPECT_EQ(w.objectName(), "FontDialog");
        auto& faces = Part<QListWidget>(w, "faceList");
        for (const char* face : {"DejaVu Sans", "DejaVu Serif", "DejaVu Sans Mono"})
            EXPECT_EQ(faces.findItems(face, Qt::MatchExactly).size(), 1) << face;
        for (int i = 0; i < faces.count(); ++i)
            EXPECT_FALSE(QFontDatabase::isPrivateFamily(faces.item(i)->text())) << faces.item(i)->text().toStdString();
        QStringList sizes;
        const auto& sizeList = Part<QListWidget>(w, "sizeList");
        for (int i = 0; i < sizeList.count(); ++i)
            sizes << sizeList.item(i)->text();
        // The size list in its fixed order, holding every size the size tests above click.
        EXPECT_EQ(sizes.join(' '), "8 9 10 11 12 14 16 18 20 22 24 26 28 36 48 72");
        auto& box = Part<QDialogButtonBox>(w, "buttonBox");
        QList<QDialogButtonBox::StandardButton> kinds;
        for (QAbstractButton* button : box.buttons())
            kinds << box.standardButton(button);
        EXPECT_EQ(kinds.size(), 2);
        EXPECT_TRUE(kinds.contains(QDialogButtonBox::Ok));
        EXPECT_TRUE(kinds.contains(QDialogButtonBox::Cancel));
        // findChildren counts every push button in the window, so this also rules out buttons
        // outside the button box.
        EXPECT_EQ(w.findChildren<QPushButton*>().size(), 2) << "no button outside the OK and Cancel pair";
    });
}

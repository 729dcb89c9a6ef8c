// The colour dialog: where it starts, what a confirmed or cancelled dialog
// keeps, and its custom colours.

#include "support/modal.h"
#include "ui/color_dialog.h"

#include <gtest/gtest.h>

#include <QColorDialog>
#include <QDialogButtonBox>
#include <QPushButton>

namespace {

// Picks a colour, defines a custom colour in slot `slot`, and confirms or
// cancels.
std::function<void(QColorDialog&)> Choose(QColor color, int slot, QColor custom, bool confirm)
{
    // Captured by value, because the action runs after Choose has returned. The custom colour goes
    // into QColorDialog's application-wide slots while the dialog is open, so whether it lasts
    // depends on what Execute does with a confirmed or a cancelled dialog.
    return [=](QColorDialog& dialog) {
        dialog.setCurrentColor(color);
        QColorDialog::setCustomColor(slot, custom);
        if (confirm)
            dialog.accept();
        else
            dialog.reject();
    };
}

} // namespace

// The four Execute calls share one TColorDialog and the application-wide custom slots, so each
// step checks the state the step before it left behind.
TEST(ColorDialog, StartsOnItsOwnColourAndKeepsOnlyConfirmedChoices)
{
    TColorDialog colors(nullptr);
    WithModal<QColorDialog>(
        [](QColorDialog& dialog) {
            EXPECT_EQ(dialog.currentColor(), QColor(0, 0, 0));
            for (int slot = 0; slot < 16; ++slot)
                EXPECT_EQ(QColorDialog::customColor(slot), QColor(Qt::white)) << "no custom colour yet";
            EXPECT_EQ(dialog.findChild<QDialogButtonBox*>()->buttons().size(), 2) << "OK and Cancel only";
            dialog.reject();
        },
        [&] { EXPECT_FALSE(colors.Execute()); });

    WithModal<QColorDialog>(Choose(QColor(0x12, 0x34, 0x56), 0, QColor(0xAA, 0, 0), true),
                            [&] { EXPECT_TRUE(colors.Execute()); });
    // The stored value has red in the low byte: red 0x12, green 0x34 and blue 0x56 give 0x563412,
    // and the custom pure red 0xAA gives 0x0000AA.
    EXPECT_EQ(colors.Color, 0x563412);
    EXPECT_EQ(colors.CustomColors[0], 0x0000AA);
    // -1 marks a custom slot that was never confirmed.
    EXPECT_EQ(colors.CustomColors[1], -1);

    WithModal<QColorDialog>(Choose(QColor(0xFF, 0xFF, 0), 1, QColor(0, 0, 0xBB), false),
                            [&] { EXPECT_FALSE(colors.Execute()); });
    EXPECT_EQ(colors.Color, 0x563412);
    EXPECT_EQ(colors.CustomColors[1], -1) << "a cancelled dialog's custom colour is lost";

    // Slot 1 was set to blue inside the cancelled dialog, yet this dialog is expected to show it
    // white, so the test expects Execute to load the slots from CustomColors and not leave them as
    // the last dialog set them.
    WithModal<QColorDialog>(
        [](QColorDialog& dialog) {
            EXPECT_EQ(dialog.currentColor(), QColor(0x12, 0x34, 0x56)) << "starts on the last confirmed colour";
            EXPECT_EQ(QColorDialog::customColor(0), QColor(0xAA, 0, 0));
            EXPECT_EQ(QColorDialog::customColor(1), QColor(Qt::white));
            dialog.reject();
        },
        [&] { colors.Execute(); });
}

TEST(ColorDialog, ASystemColourStartsAsTheDesktopShowsIt)
{
    TColorDialog colors(nullptr);
    colors.Color = clBtnFace;
    WithModal<QColorDialog>(
        [](QColorDialog& dialog) {
            // Compared through rgb(), so only the colour values count and not how each QColor was
            // specified.
            EXPECT_EQ(dialog.currentColor().rgb(), QApplication::palette().color(QPalette::Button).rgb());
            dialog.accept();
        },
        [&] { colors.Execute(); });
    EXPECT_FALSE(IsSystemColor(colors.Color)) << "what comes back is plain";
}

// The colour dialog driven as a user drives it: the colour it starts on,
// what OK and Cancel leave in Color, and the custom colours it keeps.
#include "ui/color_dialog.h"

#include "ui/win32/dialog_driver.h"

#include <windows.h>

#include <colordlg.h>

#include <gtest/gtest.h>

namespace {

// Types a colour into the red, green and blue boxes and adds it to the
// custom colours, as the dialog's expanded part lets the user.
void DefineCustom(HWND dialog, int red, int green, int blue)
{
    Press(dialog, COLOR_MIX);
    Sleep(200);
    SetDlgItemInt(dialog, COLOR_RED, static_cast<UINT>(red), FALSE);
    SetDlgItemInt(dialog, COLOR_GREEN, static_cast<UINT>(green), FALSE);
    SetDlgItemInt(dialog, COLOR_BLUE, static_cast<UINT>(blue), FALSE);
    Press(dialog, COLOR_ADD);
}

TEST(ColorDialog, StartsOnItsOwnColourMadePlain)
{
    const struct {
        TColor color;
        TColor confirmed;
    } cases[] = {
        {clBlack, clBlack},
        {0x123456, 0x123456},
        {clBtnFace, static_cast<TColor>(GetSysColor(COLOR_BTNFACE))},
    };
    for (const auto& c : cases) {
        TColorDialog dialog(nullptr);
        dialog.Color = c.color;
        DialogDriver user([](HWND window) { Press(window, IDOK); });
        ASSERT_TRUE(dialog.Execute());
        EXPECT_EQ(dialog.Color, c.confirmed) << std::hex << c.color;
        // An untouched dialog leaves every custom slot empty.
        for (TColor custom : dialog.CustomColors)
            EXPECT_EQ(custom, -1);
    }
}

TEST(ColorDialog, CancelKeepsColourAndCustomColours)
{
    TColorDialog dialog(nullptr);
    dialog.Color = clRed;
    dialog.CustomColors[3] = 0x00ABCDEF;
    const auto customs = dialog.CustomColors;
    DialogDriver user([](HWND window) {
        DefineCustom(window, 10, 20, 30);
        Press(window, IDCANCEL);
    });
    EXPECT_FALSE(dialog.Execute());
    EXPECT_TRUE(user.Acted());
    EXPECT_EQ(dialog.Color, clRed);
    EXPECT_EQ(dialog.CustomColors, customs);
}

TEST(ColorDialog, ConfirmedCustomColoursAreOfferedNextTime)
{
    TColorDialog dialog(nullptr);
    dialog.CustomColors[5] = 0x00ABCDEF;
    DialogDriver first([](HWND window) {
        DefineCustom(window, 10, 20, 30);
        Press(window, IDOK);
    });
    ASSERT_TRUE(dialog.Execute());
    EXPECT_FALSE(first.Stuck());
    EXPECT_EQ(dialog.Color, static_cast<TColor>(RGB(10, 20, 30)));
    EXPECT_EQ(dialog.CustomColors[0], static_cast<TColor>(RGB(10, 20, 30)));
    EXPECT_EQ(dialog.CustomColors[5], 0x00ABCDEF);
    EXPECT_EQ(dialog.CustomColors[1], -1);

    // The next dialog starts on the confirmed colour and custom colours.
    DialogDriver second([](HWND window) { Press(window, IDOK); });
    ASSERT_TRUE(dialog.Execute());
    EXPECT_EQ(dialog.Color, static_cast<TColor>(RGB(10, 20, 30)));
    EXPECT_EQ(dialog.CustomColors[0], static_cast<TColor>(RGB(10, 20, 30)));
    EXPECT_EQ(dialog.CustomColors[5], 0x00ABCDEF);
}

} // namespace

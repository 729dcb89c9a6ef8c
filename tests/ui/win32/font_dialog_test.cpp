// The font dialog driven as a user drives it: what OK and Cancel leave in
// Font, and which choices change its script and colour.
#include "ui/font_dialog.h"
#include "vcl/win32/wide_text.h"

#include "ui/win32/dialog_driver.h"

#include <windows.h>

#include <dlgs.h>

#include <gtest/gtest.h>

namespace {

// Faces that are not TrueType and the '@' faces are skipped. The first remaining face is stored,
// and returning 0 ends the enumeration.
int CALLBACK KeepFirstScalable(const LOGFONTW* font, const TEXTMETRICW*, DWORD type, LPARAM found)
{
    if ((type & TRUETYPE_FONTTYPE) == 0 || font->lfFaceName[0] == L'@')
        return 1;
    *reinterpret_cast<std::wstring*>(found) = font->lfFaceName;
    return 0;
}

// A scalable face with Western letters that this system has: the dialog
// lists it, so the dialog starts on it.
std::wstring WesternFace()
{
    // The face is enumerated once and kept in a static, so every call returns the same face,
    // including calls from the driver's thread. It is empty when no face qualifies.
    static const std::wstring face = [] {
        std::wstring found;
        LOGFONTW wanted{};
        wanted.lfCharSet = ANSI_CHARSET;
        HDC screen = GetDC(nullptr);
        EnumFontFamiliesExW(screen, &wanted, KeepFirstScalable, reinterpret_cast<LPARAM>(&found), 0);
        ReleaseDC(nullptr, screen);
        return found;
    }();
    return face;
}

TFont StartFont()
{
    TFont font;
    font.Name = FromWide(WesternFace());
    // The height is negative, so in GDI's convention it gives the character height rather than the
    // cell height.
    font.Height = -11;
    return font;
}

// The row of a combo box whose item data is `data`; -1 when none.
int RowOfData(HWND dialog, int box, LRESULT data)
{
    HWND combo = GetDlgItem(dialog, box);
    // The rows are scanned in order, so the first row whose item data matches is returned.
    const int count = static_cast<int>(SendMessageW(combo, CB_GETCOUNT, 0, 0));
    for (int row = 0; row < count; ++row)
        if (SendMessageW(combo, CB_GETITEMDATA, static_cast<WPARAM>(row), 0) == data)
            return row;
    return -1;
}

LRESULT ShownData(HWND dialog, int box)
{
    HWND combo = GetDlgItem(dialog, box);
    // The index of the shown row goes straight to CB_GETITEMDATA, which returns that row's data.
    return SendMessageW(combo, CB_GETITEMDATA, SendMessageW(combo, CB_GETCURSEL, 0, 0), 0);
}

// The box is checked first and then the click is sent. This is the order a real click produces, so
// the dialog reads the new state.
void Tick(HWND dialog, int box)
{
    SendMessageW(GetDlgItem(dialog, box), BM_SETCHECK, BST_CHECKED, 0);
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(box, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, box)));
}

TEST(FontDialog, AnUntouchedDialogKeepsScriptAndColour)
{
    TFontDialog dialog(nullptr);
    dialog.Font = StartFont();
    std::wstring face(LF_FACESIZE, L'\0');
    DialogDriver user([&](HWND window) {
        face.resize(static_cast<std::size_t>(GetDlgItemTextW(window, cmb1, face.data(), LF_FACESIZE)));
        Press(window, IDOK);
    });
    ASSERT_TRUE(dialog.Execute());
    // The dialog opened on WesternFace, which is why the start font can come back unchanged.
    EXPECT_EQ(face, WesternFace());
    EXPECT_EQ(dialog.Font, StartFont());
}

TEST(FontDialog, CancelChangesNothing)
{
    TFontDialog dialog(nullptr);
    dialog.Font = StartFont();
    DialogDriver user([](HWND window) {
        // The red row is found by its item data, not by its text, so the test does not depend on
        // the language.
        Choose(window, cmb4, RowOfData(window, cmb4, RGB(255, 0, 0)));
        Tick(window, chx2);
        Press(window, IDCANCEL);
    });
    EXPECT_FALSE(dialog.Execute());
    EXPECT_TRUE(user.Acted());
    EXPECT_EQ(dialog.Font, StartFont());
}

TEST(FontDialog, PickedColourAndEffectsAreTakenAndTheScriptStays)
{
    TFontDialog dialog(nullptr);
    dialog.Font = StartFont();
    DialogDriver user([](HWND window) {
        Choose(window, cmb4, RowOfData(window, cmb4, RGB(255, 0, 0)));
        Tick(window, chx1);
        Tick(window, chx2);
        Press(window, IDOK);
    });
    ASSERT_TRUE(dialog.Execute());
    TFont expected = StartFont();
    expected.Color = clRed;
    // The two ticked boxes should give underline and strikeout.
    expected.Style = fsUnderline | fsStrikeOut;
    EXPECT_EQ(dialog.Font, expected);
}

TEST(FontDialog, APickedScriptSetsTheCharsetEvenTheOneShown)
{
    TFontDialog dialog(nullptr);
    dialog.Font = StartFont();
    LRESULT shown = -1;
    DialogDriver user([&](HWND window) {
        shown = ShownData(window, cmb5);
        // The row already shown is chosen again, and that still counts as a pick. The ASSERT_NE
        // below makes sure this row's charset is a specific one and not DEFAULT_CHARSET.
        Choose(window, cmb5, static_cast<int>(SendMessageW(GetDlgItem(window, cmb5), CB_GETCURSEL, 0, 0)));
        Press(window, IDOK);
    });
    ASSERT_TRUE(dialog.Execute());
    ASSERT_NE(shown, DEFAULT_CHARSET);
    EXPECT_EQ(dialog.Font.Charset, shown);
    EXPECT_EQ(dialog.Font.Color, clWindowText);
}

TEST(FontDialog, AnotherFaceTakesTheScriptItShows)
{
    TFontDialog dialog(nullptr);
    dialog.Font = StartFont();
    std::wstring face;
    LRESULT shown = -1;
    DialogDriver user([&](HWND window) {
        // Row 0 is used unless it is the start face, in which case row 1 is used, so a different
        // face is always chosen. The script is read after the choice, as the dialog shows it for
        // that face.
        const int other = RowText(window, cmb1, 0) == WesternFace() ? 1 : 0;
        face = RowText(window, cmb1, other);
        Choose(window, cmb1, other);
        shown = ShownData(window, cmb5);
        Press(window, IDOK);
    });
    ASSERT_TRUE(dialog.Execute());
    EXPECT_EQ(dialog.Font.Name, FromWide(face));
    EXPECT_EQ(dialog.Font.Charset, shown);
    EXPECT_EQ(dialog.Font.Color, clWindowText);
}

} // namespace

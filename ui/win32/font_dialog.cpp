#include "ui/font_dialog.h"

#include "ui/win32/dialog_placement.h"
#include "ui/win32/font_choice.h"
#include "vcl/win32/gdi_bridge.h"

// It brings <windows.h>, which must follow the headers above.
#include "ui/win32/common_dialog_scope.h"

#include <windows.h>

#include <commdlg.h>
#include <dlgs.h>

namespace {

// The dialog's window property that leads its hook to the choice it notes.
constexpr wchar_t ChoiceProperty[] = L"ListokFontDialogChoice";

// What the user picks is noted only once the system has filled the dialog:
// before WM_INITDIALOG reaches the hook, no choice is attached yet.
void NotePick(HWND dialog, WPARAM wParam)
{
    auto* choice = static_cast<FontDialogChoice*>(GetPropW(dialog, ChoiceProperty));
    const WORD notice = HIWORD(wParam);
    if (choice == nullptr || (notice != CBN_SELCHANGE && notice != CBN_SELENDOK))
        return;
    if (LOWORD(wParam) == cmb4)
        choice->colorPicked = true;
    else if (LOWORD(wParam) == cmb5)
        choice->scriptPicked = true;
}

// Notes the starting face, places the dialog and then watches the colour
// and script lists.
UINT_PTR CALLBACK FontDialogHook(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG: {
        const auto* settings = reinterpret_cast<const CHOOSEFONTW*>(lParam);
        auto* choice = reinterpret_cast<FontDialogChoice*>(settings->lCustData);
        wchar_t face[LF_FACESIZE] = {};
        GetDlgItemTextW(dialog, cmb1, face, LF_FACESIZE);
        choice->startFace = face[0] != L'\0' ? face : settings->lpLogFont->lfFaceName;
        SetPropW(dialog, ChoiceProperty, choice);
        PlaceDialog(dialog, settings->hwndOwner);
        return TRUE;
    }
    case WM_COMMAND:
        NotePick(dialog, wParam);
        break;
    case WM_DESTROY:
        RemovePropW(dialog, ChoiceProperty);
        break;
    }
    return 0;
}

} // namespace

TFontDialog::TFontDialog(TComponent* AOwner) : TComponent(AOwner)
{
}

bool TFontDialog::Execute()
{
    const CommonDialogScope modal;
    FontDialogChoice choice;
    choice.font = ToLogFont(Font);
    CHOOSEFONTW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = modal.Owner();
    dialog.lpLogFont = &choice.font;
    // Stored as it is: a system colour matches none of the list's entries.
    dialog.rgbColors = static_cast<COLORREF>(Font.Color);
    dialog.Flags = CF_SCREENFONTS | CF_EFFECTS | CF_INITTOLOGFONTSTRUCT | CF_ENABLEHOOK;
    dialog.lCustData = reinterpret_cast<LPARAM>(&choice);
    dialog.lpfnHook = FontDialogHook;
    if (!ChooseFontW(&dialog))
        return false;
    choice.color = dialog.rgbColors;
    Font = ConfirmedFont(Font, choice);
    return true;
}

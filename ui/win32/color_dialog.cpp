#include "ui/color_dialog.h"

#include "ui/win32/dialog_placement.h"
#include "vcl/win32/gdi_bridge.h"

// It brings <windows.h>, which must follow the headers above.
#include "ui/win32/common_dialog_scope.h"

#include <windows.h>

#include <commdlg.h>

namespace {

// What an empty custom slot shows, and is taken for if it comes back so.
constexpr COLORREF EmptySlot = RGB(255, 255, 255);

// Places the dialog as soon as the system has built it.
UINT_PTR CALLBACK ColorDialogHook(HWND dialog, UINT message, WPARAM, LPARAM lParam)
{
    if (message != WM_INITDIALOG)
        return 0;
    PlaceDialog(dialog, reinterpret_cast<const CHOOSECOLORW*>(lParam)->hwndOwner);
    // Let the system put the focus on its first control.
    return TRUE;
}

} // namespace

TColorDialog::TColorDialog(TComponent* AOwner) : TComponent(AOwner)
{
    CustomColors.fill(-1);
}

bool TColorDialog::Execute()
{
    const CommonDialogScope modal;
    COLORREF custom[16];
    for (std::size_t i = 0; i < 16; ++i)
        custom[i] = CustomColors[i] == -1 ? EmptySlot : ToColorRef(CustomColors[i]);
    CHOOSECOLORW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = modal.Owner();
    dialog.rgbResult = ToColorRef(Color);
    dialog.lpCustColors = custom;
    dialog.Flags = CC_RGBINIT | CC_ENABLEHOOK;
    dialog.lpfnHook = ColorDialogHook;
    if (!ChooseColorW(&dialog))
        return false;
    Color = static_cast<TColor>(dialog.rgbResult & 0x00FFFFFF);
    // A slot that was empty and still shows the empty look stays empty.
    for (std::size_t i = 0; i < 16; ++i)
        if (custom[i] != EmptySlot || CustomColors[i] != -1)
            CustomColors[i] = static_cast<TColor>(custom[i] & 0x00FFFFFF);
    return true;
}

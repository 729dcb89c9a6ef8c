#include "ui/font_dialog.h"

#include "ui/qt/dialog_placement.h"
#include "ui/qt/font_dialog_window.h"
#include "ui/qt/modal_scope.h"
#include "vcl/qt/qt_bridge.h"

namespace {

// `font` as confirmed in `dialog`, field by field in this order; the pitch
// is never the dialog's to change.
TFont Confirmed(TFont font, const FontDialogWindow& dialog)
{
    // Another face brings its own scripts, so the one it shows counts as picked.
    const bool scriptPicked = dialog.ScriptPicked() || dialog.FaceChanged();
    font.Name = CutFontName(ToStdString(dialog.Face()));
    font.Height = -dialog.CharacterPixels();
    if (scriptPicked && dialog.Script())
        font.Charset = *dialog.Script();
    font.Style = dialog.Styles();
    // A colour that follows the desktop, such as the window text, stays
    // until the user picks one from the list.
    if (dialog.ColorPicked())
        font.Color = dialog.PickedColor();
    return font;
}

} // namespace

TFontDialog::TFontDialog(TComponent* AOwner) : TComponent(AOwner)
{
}

bool TFontDialog::Execute()
{
    const ModalScope modal;
    FontDialogWindow dialog(Font, modal.Owner());
    PlaceDialog(dialog, modal.Owner());
    if (dialog.exec() != QDialog::Accepted)
        return false;
    Font = Confirmed(Font, dialog);
    return true;
}

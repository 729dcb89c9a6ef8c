/*
 * Shows Qt's own font dialog starting on Font. When the user confirms, it writes only the name,
 * height and style onto a copy of the old Font, so every other field keeps its value.
 */
#include "ui/font_dialog.h"

#include "ui/modal_scope.h"
#include "vcl/qt_bridge.h"

#include <QApplication>
#include <QFontDialog>
#include <QFontInfo>

TFontDialog::TFontDialog(TComponent* AOwner) : TComponent(AOwner)
{
}

bool TFontDialog::Execute()
{
    const ModalScope modal;
    QFontDialog dialog(ToQFont(Font), modal.Owner());
    dialog.setOption(QFontDialog::DontUseNativeDialog);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    const QFont chosen = dialog.selectedFont();
    TFont result = Font;
    result.Name = ToStdString(chosen.family()).substr(0, MaxFontNameLength);
    // A font sized in points reports a pixel size of -1, so the size is taken from the resolved
    // font instead; Height stores it as a negative number.
    const int pixels = chosen.pixelSize() > 0 ? chosen.pixelSize() : QFontInfo(chosen).pixelSize();
    result.Height = -pixels;
    result.Style = static_cast<TFontStyles>((chosen.weight() > QFont::Normal ? fsBold : 0) |
                                            (chosen.italic() ? fsItalic : 0) |
                                            (chosen.underline() ? fsUnderline : 0) |
                                            (chosen.strikeOut() ? fsStrikeOut : 0));
    Font = result;
    return true;
}

/*
 * Runs Qt's colour dialog for TColorDialog. Color and the 16 CustomColors slots go into Qt's
 * shared custom colours and come back from them; -1 marks a slot never set.
 */
#include "ui/color_dialog.h"

#include "ui/qt/dialog_placement.h"
#include "ui/qt/modal_scope.h"
#include "vcl/qt/qt_bridge.h"

#include <QApplication>
#include <QColorDialog>

TColorDialog::TColorDialog(TComponent* AOwner) : TComponent(AOwner)
{
    CustomColors.fill(-1);
}

bool TColorDialog::Execute()
{
    const ModalScope modal;
    // Qt cannot show an empty slot, so an unset slot is shown as white.
    const QColor unset = Qt::white;
    for (int i = 0; i < 16; ++i)
        QColorDialog::setCustomColor(i, CustomColors[static_cast<std::size_t>(i)] == -1
                                            ? unset
                                            : ToQColor(CustomColors[static_cast<std::size_t>(i)]));
    QColorDialog dialog(ToQColor(ColorToRGB(Color)), modal.Owner());
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    PlaceDialog(dialog, modal.Owner());
    // On cancel, neither Color nor CustomColors changes.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    Color = FromQColor(dialog.selectedColor());
    for (int i = 0; i < 16; ++i) {
        const QColor custom = QColorDialog::customColor(i);
        // A slot that is still white and was never set stays -1. A set slot takes whatever the
        // dialog left in it, even white.
        if (custom != unset || CustomColors[static_cast<std::size_t>(i)] != -1)
            CustomColors[static_cast<std::size_t>(i)] = FromQColor(custom);
    }
    return true;
}

// The dialogs as a screen reader meets them: every control Tab reaches has
// a name or a label, and in the font chooser Tab follows the reading order.

#include "support/accessible_labels.h"
#include "ui/qt/font_dialog_window.h"
#include "vcl/font.h"

#include <gtest/gtest.h>

#include <QColorDialog>
#include <QFileDialog>

TEST(DialogLabels, FontChooserLabelsEveryControlAndTabsInReadingOrder)
{
    FontDialogWindow window(TFont(), nullptr);
    window.show();
    EXPECT_EQ(UnlabelledControls(window), QStringList());
    QWidget* first = window.findChild<QWidget*>(QStringLiteral("faceEdit"));
    ASSERT_NE(first, nullptr);
    const QStringList order = TabOrder(*first);
    EXPECT_EQ(order.mid(0, 10), QStringList({"faceEdit", "faceList", "styleEdit", "styleList", "sizeEdit", "sizeList",
                                             "strikeoutBox", "underlineBox", "colorBox", "scriptBox"}));
    EXPECT_EQ(order.size(), 12) << "then OK and Cancel: " << order.join(' ').toStdString();
}

TEST(DialogLabels, ColourAndFileDialogsLabelEveryControl)
{
    QColorDialog colours;
    colours.setOption(QColorDialog::DontUseNativeDialog);
    colours.show();
    EXPECT_EQ(UnlabelledControls(colours), QStringList());
    for (const auto mode : {QFileDialog::AcceptOpen, QFileDialog::AcceptSave}) {
        QFileDialog files;
        files.setOption(QFileDialog::DontUseNativeDialog);
        files.setAcceptMode(mode);
        files.show();
        EXPECT_EQ(UnlabelledControls(files), QStringList()) << mode;
    }
}

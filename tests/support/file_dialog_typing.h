#pragma once
// Typing a name into a file dialog's name box and confirming, as a user does.

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <string>

inline QLineEdit& NameBox(QFileDialog& dialog)
{
    return *dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
}

// The whole name at once, as one edit of the box. While a user types, the
// name box has the focus and the dialog drops the file it proposed from its
// selection; here the box has no focus, so the selection is dropped first.
inline void TypeNameAndConfirm(QFileDialog& dialog, const std::string& name)
{
    for (QAbstractItemView* view : dialog.findChildren<QAbstractItemView*>())
        view->clearSelection();
    NameBox(dialog).setText(QString::fromStdString(name));
    emit NameBox(dialog).textEdited(NameBox(dialog).text());
    QMetaObject::invokeMethod(&dialog, "accept");
}

// Key by key into the focused name box, over the name it proposed: the
// dialog completes and selects as the text grows, as it does for a user.
inline void TypeKeys(QFileDialog& dialog, const std::string& text)
{
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    NameBox(dialog).setFocus();
    ASSERT_TRUE(NameBox(dialog).hasFocus());
    NameBox(dialog).selectAll();
    QTest::keyClicks(&NameBox(dialog), QString::fromStdString(text));
}

inline void PressEnter(QFileDialog& dialog)
{
    QTest::keyClick(&NameBox(dialog), Qt::Key_Return);
}

// Open in an open dialog, Save in a save dialog.
inline QPushButton& AcceptButton(QFileDialog& dialog)
{
    auto* buttons = dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    return *buttons->button(dialog.acceptMode() == QFileDialog::AcceptOpen ? QDialogButtonBox::Open
                                                                          : QDialogButtonBox::Save);
}

#pragma once
// Typing a name into a file dialog's name box and confirming, as a user does.

#include <QAbstractItemView>
#include <QFileDialog>
#include <QLineEdit>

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

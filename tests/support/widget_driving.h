#pragma once
// Working the parts of a window from a test, as a user would: by their
// object names, with the mouse and the keyboard.

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>

#include <cstdlib>

// The named part of a window; a missing one ends the run, as every
// later step would only fail for the same reason.
template <class Widget>
Widget& Part(QWidget& window, const char* name)
{
    auto* part = window.findChild<Widget*>(QLatin1String(name));
    if (part == nullptr) {
        ADD_FAILURE() << "the window has no " << name;
        std::abort();
    }
    return *part;
}

// The text of the list's current entry; "" when none is.
inline QString Current(const QListWidget& list)
{
    return list.currentItem() != nullptr ? list.currentItem()->text() : QString();
}

// The texts of all entries of a combo box, in order.
inline QStringList Entries(const QComboBox& box)
{
    QStringList entries;
    for (int i = 0; i < box.count(); ++i)
        entries << box.itemText(i);
    return entries;
}

// Clicks the entry `text` of a list.
inline void Click(QListWidget& list, const QString& text)
{
    const QList<QListWidgetItem*> found = list.findItems(text, Qt::MatchExactly);
    ASSERT_FALSE(found.isEmpty()) << list.objectName().toStdString() << " has no " << text.toStdString();
    list.scrollToItem(found.first());
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(found.first()).center());
}

// Opens the box's list, moves to `text` and takes it with Enter.
inline void Pick(QComboBox& box, const QString& text)
{
    const int row = box.findText(text);
    ASSERT_GE(row, 0) << box.objectName().toStdString() << " has no " << text.toStdString();
    box.showPopup();
    box.view()->setCurrentIndex(box.model()->index(row, 0));
    QTest::keyClick(box.view(), Qt::Key_Return);
}

// Clicks a check box where it takes clicks: its mark and its text.
inline void Toggle(QCheckBox& box)
{
    QStyleOptionButton option;
    option.initFrom(&box);
    option.text = box.text();
    const QRect clickable = box.style()->subElementRect(QStyle::SE_CheckBoxClickRect, &option, &box);
    QTest::mouseClick(&box, Qt::LeftButton, {}, clickable.center());
}

// Replaces the text of an edit by typing.
inline void Type(QLineEdit& edit, const QString& text)
{
    edit.selectAll();
    QTest::keyClick(&edit, Qt::Key_Delete);
    QTest::keyClicks(&edit, text);
}

// The OK button of the window's button box.
inline QPushButton& OkButton(QWidget& window)
{
    return *Part<QDialogButtonBox>(window, "buttonBox").button(QDialogButtonBox::Ok);
}

// Clicks OK; a disabled OK fails the test and the window is cancelled.
inline void ClickOk(QDialog& window)
{
    if (!OkButton(window).isEnabled()) {
        ADD_FAILURE() << "OK is disabled";
        window.reject();
        return;
    }
    QTest::mouseClick(&OkButton(window), Qt::LeftButton);
}

#include "ui/qt/file_chooser.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QListView>

namespace {

bool HoldsWildcard(const QString& name)
{
    return name.contains(QLatin1Char('*')) || name.contains(QLatin1Char('?'));
}

} // namespace

FileChooser::FileChooser(QWidget* owner)
    : QFileDialog(owner)
{
    // Set first: the dialog's widgets exist from here on.
    setOption(QFileDialog::DontUseNativeDialog);
    nameBox_ = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    typeList_ = findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    listing_ = findChild<QListView*>(QStringLiteral("listView"));
    fileSystem_ = findChild<QFileSystemModel*>();
    if (nameBox_ == nullptr || typeList_ == nullptr || listing_ == nullptr || fileSystem_ == nullptr)
        return;
    // QFileDialog answers a chosen row by giving the typed name the row's
    // extension, "*" for "*.*". Its handler gives way to one that lets it do
    // the rest; should it not come off, it is left alone rather than have
    // both act on one choice.
    if (disconnect(typeList_, SIGNAL(activated(int)), this, nullptr))
        connect(typeList_, &QComboBox::activated, this, &FileChooser::TakeFileType);
    // The list and the detail view share this selection model.
    connect(listing_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this](const QItemSelection& selected) { KeepSelectionInListing(selected); });
}

void FileChooser::accept()
{
    const QString typed = nameBox_ != nullptr ? nameBox_->text() : QString();
    // An existing entry is what it is called, even with * or ? in its name.
    if (fileSystem_ != nullptr && HoldsWildcard(typed) && !QFileInfo::exists(directory().absoluteFilePath(typed)))
        ListMatching(typed);
    else
        QFileDialog::accept();
}

void FileChooser::TakeFileType(int row)
{
    const QString typed = nameBox_->text();
    // Lists the row's files and, in a save dialog, swaps the extension.
    selectNameFilter(typeList_->itemText(row));
    if (HoldsWildcard(nameBox_->text()) && !HoldsWildcard(typed))
        nameBox_->setText(typed);
}

void FileChooser::KeepSelectionInListing(const QItemSelection& selected)
{
    // As a full path is typed, Qt selects each existing entry the text names
    // on its way, the shown folder itself among them: a row of its parent
    // that the listing does not show and that Qt fails to drop again. Being
    // selected, it would be taken before the typed name: Open greyed, and
    // Enter going into the folder already shown. A name put in the box
    // while it has no focus is another matter: there Qt rewrites the box
    // to the selected entry's name and returns that entry.
    if (!nameBox_->hasFocus())
        return;
    QItemSelection outside;
    for (const QItemSelectionRange& range : selected)
        if (range.parent() != listing_->rootIndex())
            outside.append(range);
    if (!outside.isEmpty())
        listing_->selectionModel()->select(outside, QItemSelectionModel::Deselect);
}

void FileChooser::ListMatching(const QString& typed)
{
    const QFileInfo pattern(directory().absoluteFilePath(typed));
    if (!QFileInfo(pattern.path()).isDir())
        return;
    setDirectory(pattern.path());
    // "*.txt;*.myf" lists either kind.
    fileSystem_->setNameFilters(pattern.fileName().split(QLatin1Char(';'), Qt::SkipEmptyParts));
    nameBox_->setText(pattern.fileName());
}

#pragma once
// FileChooser: Qt's widget file dialog as the open and save dialogs show it,
// with three rules of the system's file chooser that Qt's dialog does not
// keep on its own:
// - a name holding * or ? is a filter for the listing, never a file name;
// - choosing a file type never writes the type's wildcard into the name;
// - what the dialog returns is what the user sees: Qt's completion of a
//   typed path selects entries outside the listing on its own, and such a
//   selection never decides the result.

#include <QFileDialog>

class QComboBox;
class QFileSystemModel;
class QItemSelection;
class QLineEdit;
class QListView;

class FileChooser : public QFileDialog {
public:
    // Qt's widget dialog (never the desktop's), belonging to `owner`.
    explicit FileChooser(QWidget* owner);

    // Confirms the typed name as QFileDialog does; a name with * or ? that
    // names no existing entry instead lists the matching files and the
    // dialog stays open.
    void accept() override;

private:
    // The user chose row `row` of the type list: the listing follows it; the
    // typed name may change extension (a save dialog's way) but never takes
    // a wildcard from the row's pattern.
    void TakeFileType(int row);
    // Drops from the selection whatever lies outside the shown folder.
    void KeepSelectionInListing(const QItemSelection& selected);
    // Shows the folder of `typed` (relative to the shown one), listing only
    // the names that match its last part; nothing when that folder is missing.
    void ListMatching(const QString& typed);

    QLineEdit* nameBox_;
    QComboBox* typeList_;
    QListView* listing_;
    QFileSystemModel* fileSystem_;
};

/*
 * Shows Qt's own file dialog for both Open and Save and copies a confirmed choice back into the
 * component's fields. Execute builds the filter list from Filter and starts in InitialDir, or in
 * the current folder when InitialDir is not a folder. On confirmation it writes an absolute
 * FileName and the 1-based FilterIndex, and makes the chosen file's folder the current directory.
 * IsExistingFile checks a name with stat.
 */
#include "ui/file_dialogs.h"

#include "ui/modal_scope.h"
#include "vcl/qt_bridge.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStringList>

#include <sys/stat.h>

namespace {

// "a|*.txt|b|*.myf" as the dialog's name filters: "a (*.txt)", "b (*.myf)".
QStringList NameFilters(const std::string& filter)
{
    const QStringList parts = ToQString(filter).split(QLatin1Char('|'));
    QStringList result;
    // Parts are taken two at a time, so a trailing description without a pattern is dropped:
    // "a|*.txt|b" gives only "a (*.txt)".
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        result << parts[i] + QStringLiteral(" (") + parts[i + 1] + QLatin1Char(')');
    return result;
}

} // namespace

TOpenDialog::TOpenDialog(TComponent* AOwner) : TComponent(AOwner)
{
}

bool TOpenDialog::Execute()
{
    const ModalScope modal;
    QFileDialog dialog(modal.Owner());
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(IsSaveDialog() ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    const QStringList filters = NameFilters(Filter);
    dialog.setNameFilters(filters);
    if (FilterIndex >= 1 && FilterIndex <= filters.size())
        dialog.selectNameFilter(filters[FilterIndex - 1]);
    if (QFileInfo(ToQString(InitialDir)).isDir())
        dialog.setDirectory(ToQString(InitialDir));
    else
        dialog.setDirectory(QDir::currentPath());
    dialog.selectFile(ToQString(FileName));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    const QString chosen = QDir::cleanPath(QDir::current().absoluteFilePath(dialog.selectedFiles().first()));
    FileName = ToStdString(chosen);
    // indexOf gives -1 when the selected filter is not in the list, which makes FilterIndex 0.
    FilterIndex = static_cast<int>(filters.indexOf(dialog.selectedNameFilter())) + 1;
    QDir::setCurrent(QFileInfo(chosen).absolutePath());
    return true;
}

bool IsExistingFile(const std::string& name)
{
    struct stat info {};
    return !name.empty() && ::stat(name.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

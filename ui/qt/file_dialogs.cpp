#include "ui/file_dialogs.h"

#include "ui/qt/dialog_placement.h"
#include "ui/qt/file_chooser.h"
#include "ui/qt/modal_scope.h"
#include "vcl/qt/qt_bridge.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStringList>

#include <sys/stat.h>

namespace {

// "a|*.txt|b|*.myf" as the dialog's rows: "a (*.txt)", "b (*.myf)".
QStringList NameFilters(const std::string& filter)
{
    const QStringList parts = ToQString(filter).split(QLatin1Char('|'));
    QStringList result;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        result << parts[i] + QStringLiteral(" (") + parts[i + 1] + QLatin1Char(')');
    return result;
}

// The pattern of a filter row: "*.txt" of "Текстовые|*.txt|...", row 1.
QString PatternOfRow(const std::string& filter, int row)
{
    const QStringList parts = ToQString(filter).split(QLatin1Char('|'));
    const qsizetype index = 2 * static_cast<qsizetype>(row) - 1;
    return index >= 1 && index < parts.size() ? parts[index] : QString();
}

bool HasExtension(const QString& path)
{
    const QString name = QFileInfo(path).fileName();
    return name.lastIndexOf(QLatin1Char('.')) > 0;
}

// A name typed without an extension gets the extension of the selected
// row's pattern; ".myf", the program's own, when the row takes every file.
QString WithDefaultExtension(const QString& path, const QString& pattern)
{
    if (HasExtension(path))
        return path;
    const qsizetype dot = pattern.lastIndexOf(QLatin1Char('.'));
    QString extension = dot >= 0 ? pattern.mid(dot) : QString();
    if (extension.isEmpty() || extension.contains(QLatin1Char('*')) || extension.contains(QLatin1Char('?')))
        extension = QStringLiteral(".myf");
    return path + extension;
}

} // namespace

TOpenDialog::TOpenDialog(TComponent* AOwner) : TComponent(AOwner)
{
}

bool TOpenDialog::Execute()
{
    const ModalScope modal;
    FileChooser dialog(modal.Owner());
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setAcceptMode(IsSaveDialog() ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setSizeGripEnabled((Options & ofEnableSizing) != 0);
    if (!Title.empty())
        dialog.setWindowTitle(ToQString(Title));
    const QStringList filters = NameFilters(Filter);
    dialog.setNameFilters(filters);
    if (FilterIndex >= 1 && FilterIndex <= filters.size())
        dialog.selectNameFilter(filters[FilterIndex - 1]);
    const QString initial = ToQString(InitialDir);
    dialog.setDirectory(QFileInfo(initial).isDir() ? initial : QDir::currentPath());
    dialog.selectFile(ToQString(FileName));
    PlaceDialog(dialog, modal.Owner());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    const int row = static_cast<int>(filters.indexOf(dialog.selectedNameFilter())) + 1;
    QString chosen = QDir::cleanPath(QDir::current().absoluteFilePath(dialog.selectedFiles().first()));
    // An existing file is opened by the name typed; otherwise the typed
    // name is completed as the save dialog completes it.
    if (IsSaveDialog() || !QFileInfo::exists(chosen))
        chosen = WithDefaultExtension(chosen, PatternOfRow(Filter, row));
    FileName = ToStdString(chosen);
    FilterIndex = row;
    // The folder chosen in the dialog becomes the working folder.
    QDir::setCurrent(QFileInfo(chosen).absolutePath());
    return true;
}

bool IsExistingFile(const std::string& name)
{
    struct stat info {};
    return !name.empty() && ::stat(name.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

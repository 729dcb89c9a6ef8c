// The open and save dialogs as a user meets them: what they propose, what
// they return, where they appear, and the existence test of Open.

#include "support/file_dialog_typing.h"
#include "support/modal.h"
#include "ui/qt/dialog_placement.h"
#include "ui/file_dialogs.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListView>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <fstream>

#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

namespace {

// Each test gets a fresh fixture: its own temporary folder, made the working folder, and a new
// open and save dialog set up alike except for filter and proposed name.
class FileDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        // Saved here and restored in TearDown, because the dialogs are expected to move the
        // working folder to the folder a file was chosen in.
        workingFolder = QDir::currentPath();
        QDir::setCurrent(folder.path());
        // The cast gives the list one element type; TSaveDialog converts to TOpenDialog*, so both
        // dialogs get the same defaults.
        for (TOpenDialog* dialog : {&open, static_cast<TOpenDialog*>(&save)}) {
            dialog->DefaultExt = "*.myf";
            dialog->InitialDir = "C:\\Documents and Settings\\All Users\\??????? ????";
            dialog->Options = ofHideReadOnly | ofEnableSizing;
        }
        open.Filter = "Текстовые|*.txt|Свои|*.myf|Все|*.*";
        // The second label is spelled differently from open's, so the save dialog's type list can
        // be told apart from open's; the first-save test expects exactly this spelling.
        save.Filter = "Текстовые|*.txt|Cвои|*.myf|Все|*.*";
        save.FileName = "NewDocument";
    }
    void TearDown() override { QDir::setCurrent(workingFolder); }

    // The absolute path of `name` inside the temporary folder, which is the form in which the
    // dialogs are expected to return file names.
    std::string PathIn(const std::string& name) const { return folder.filePath(QString::fromStdString(name)).toStdString(); }

    QTemporaryDir folder;
    QString workingFolder;
    TOpenDialog open{nullptr};
    TSaveDialog save{nullptr};
};

// Precondition: the dialog has a combo box named fileTypeCombo, because the pointer is
// dereferenced without a check.
QComboBox& TypeList(QFileDialog& dialog)
{
    return *dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
}

// Types a name, picks a row of the type list (1-based; 0 leaves it), confirms.
std::function<void(QFileDialog&)> Confirm(const std::string& name, int row = 0)
{
    // Rows are 1-based, like FilterIndex: Confirm(name, 3) sets combo index 2, and the confirmed
    // dialog then reports FilterIndex 3.
    return [name, row](QFileDialog& dialog) {
        if (row > 0)
            TypeList(dialog).setCurrentIndex(row - 1);
        TypeNameAndConfirm(dialog, name);
    };
}

// The names the dialog lists, sorted and spaced, once its folder has been
// read: `expected` when they come to be that.
std::string Listed(QFileDialog& dialog, const std::string& expected)
{
    // Polls for up to three seconds, because the listing may fill in only after the dialog is
    // shown.
    const auto* view = dialog.findChild<QListView*>(QStringLiteral("listView"));
    const auto names = [view] {
        QStringList listed;
        // Only the children of the view's root, the shown folder, are read; entries the model
        // holds for other folders are left out.
        for (int row = 0; row < view->model()->rowCount(view->rootIndex()); ++row)
            listed << view->model()->index(row, 0, view->rootIndex()).data().toString();
        listed.sort();
        return listed.join(QLatin1Char(' ')).toStdString();
    };
    // A listing that never settles shows in the caller's comparison.
    static_cast<void>(QTest::qWaitFor([&] { return names() == expected; }, 3000));
    return names();
}

} // namespace

// Cancelling leaves FileName as proposed; FilterIndex is 1, the 1-based number of combo index 0.
TEST_F(FileDialogTest, TheFirstSaveProposesNewDocumentWithTheFirstRowInTheWorkingFolder)
{
    WithModal<QFileDialog>(
        [&](QFileDialog& dialog) {
            EXPECT_EQ(NameBox(dialog).text(), "NewDocument");
            EXPECT_EQ(TypeList(dialog).currentIndex(), 0);
            EXPECT_EQ(TypeList(dialog).count(), 3);
            EXPECT_EQ(TypeList(dialog).itemText(1), "Cвои (*.myf)");
            EXPECT_EQ(dialog.directory().absolutePath(), folder.path()) << "the stored folder does not exist here";
            EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptSave);
            dialog.reject();
        },
        [&] { EXPECT_FALSE(save.Execute()); });
    EXPECT_EQ(save.FileName, "NewDocument");
    EXPECT_EQ(save.FilterIndex, 1);
}

TEST_F(FileDialogTest, AConfirmedDialogReturnsTheFullPathAndRowAndProposesThemNextTime)
{
    QDir(folder.path()).mkdir("sub");
    // The relative name resolves against the working folder, which SetUp made the temporary
    // folder.
    WithModal<QFileDialog>(Confirm("sub/letter.txt", 3), [&] { EXPECT_TRUE(save.Execute()); });
    EXPECT_EQ(save.FileName, PathIn("sub/letter.txt"));
    EXPECT_EQ(save.FilterIndex, 3);
    EXPECT_EQ(QDir::currentPath(), QString::fromStdString(PathIn("sub"))) << "the chosen folder is the working folder";

    // The next Save proposes only the bare name, in the remembered folder, and row 3 shows as
    // combo index 2.
    WithModal<QFileDialog>(
        [&](QFileDialog& dialog) {
            EXPECT_EQ(NameBox(dialog).text(), "letter.txt");
            EXPECT_EQ(dialog.directory().absolutePath(), QString::fromStdString(PathIn("sub")));
            EXPECT_EQ(TypeList(dialog).currentIndex(), 2);
            dialog.reject();
        },
        [&] { save.Execute(); });
    // open has confirmed nothing in this test, so it shows its first row and an empty name.
    WithModal<QFileDialog>(
        [&](QFileDialog& dialog) {
            EXPECT_EQ(TypeList(dialog).currentIndex(), 0) << "each dialog keeps its own row";
            EXPECT_EQ(NameBox(dialog).text(), "");
            dialog.reject();
        },
        [&] { open.Execute(); });
}

TEST_F(FileDialogTest, ANameWithoutExtensionGetsTheRowsExtension)
{
    // The expected extension is the chosen row's when that row names one; row 3 (*.*) falls back
    // to DefaultExt, giving .myf. A typed extension is kept, and a name that only starts with a
    // dot counts as having none, so .hidden becomes .hidden.txt.
    const struct {
        const char* typed;
        int row;
        const char* saved;
    } cases[] = {
        {"plain", 1, "plain.txt"},
        {"own", 2, "own.myf"},
        {"any", 3, "any.myf"},
        {"with.ext", 1, "with.ext"},
        {".hidden", 1, ".hidden.txt"},
    };
    for (const auto& c : cases) {
        WithModal<QFileDialog>(Confirm(c.typed, c.row), [&] { save.Execute(); });
        EXPECT_EQ(save.FileName, PathIn(c.saved)) << c.typed;
    }
}

TEST_F(FileDialogTest, OpenReturnsNamesOfFilesThatDoNotExistAndKeepsExistingNamesAsTyped)
{
    std::ofstream(PathIn("Makefile")) << "all:";
    // An existing name with no extension comes back as typed, with no .txt from the first row
    // added.
    WithModal<QFileDialog>(Confirm("Makefile"), [&] { EXPECT_TRUE(open.Execute()); });
    EXPECT_EQ(open.FileName, PathIn("Makefile"));
    WithModal<QFileDialog>(Confirm("missing.txt"), [&] { EXPECT_TRUE(open.Execute()); });
    EXPECT_EQ(open.FileName, PathIn("missing.txt"));
}

TEST_F(FileDialogTest, AnExistingFileIsChosenForSavingWithoutAQuestion)
{
    std::ofstream(PathIn("exists.txt")) << "old";
    // No overwrite question is expected; WithModal would close one and fail the test as a further
    // window.
    WithModal<QFileDialog>(Confirm("exists.txt"), [&] { EXPECT_TRUE(save.Execute()); });
    EXPECT_EQ(save.FileName, PathIn("exists.txt"));
}

TEST_F(FileDialogTest, TheDialogIsCentredAcrossAndOneThirdDownTheScreen)
{
    WithModal<QFileDialog>(
        [&](QFileDialog& dialog) {
            const QRect screen = QGuiApplication::primaryScreen()->geometry();
            // Integer division: half the spare width goes to the left of the dialog and a third of
            // the spare height goes above it.
            const QPoint expected(screen.left() + (screen.width() - dialog.width()) / 2,
                                  screen.top() + (screen.height() - dialog.height()) / 3);
            EXPECT_EQ(dialog.pos(), expected);
            dialog.reject();
        },
        [&] { open.Execute(); });
    // Worked: (1000 - 401) / 2 = 299 added to left 100, and (600 - 301) / 3 = 99.
    EXPECT_EQ(DialogPlace(QRect(100, 0, 1000, 600), QSize(401, 301)), QPoint(100 + 299, 99));
    // A dialog larger than the screen leaves a negative spare: -101 / 2 = -50 and -101 / 3 = -33,
    // because C++ division rounds toward zero.
    EXPECT_EQ(DialogPlace(QRect(0, 0, 300, 200), QSize(401, 301)), QPoint(-50, -33)) << "truncating toward zero";
}

TEST_F(FileDialogTest, IsExistingFileIsTrueForAnythingButAFolderOrNothing)
{
    std::ofstream(PathIn("file.txt")) << "x";
    std::ofstream(PathIn("old.txt")) << "x";
    // Sets the old file's times to the epoch, which shows that a zero timestamp does not make a
    // file count as missing.
    const utimbuf epoch{0, 0};
    ::utime(PathIn("old.txt").c_str(), &epoch);
    ::symlink("file.txt", PathIn("link.txt").c_str());
    ::symlink("nothing", PathIn("dangling.txt").c_str());
    // A link to a file counts; a dangling link does not, and neither does the folder itself or an
    // empty name.
    const struct {
        std::string name;
        bool exists;
    } cases[] = {
        {PathIn("file.txt"), true},  {PathIn("old.txt"), true},       {PathIn("link.txt"), true},
        {PathIn("dangling.txt"), false}, {PathIn("missing.txt"), false}, {folder.path().toStdString(), false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsExistingFile(c.name), c.exists) << c.name;
}

TEST_F(FileDialogTest, ChoosingAFileTypeNeverPutsItsPatternIntoTheTypedName)
{
    // Only a real extension is swapped for the new row's. With *.* chosen the typed text stays as
    // it is, and a bare name still gains DefaultExt .myf when saved. startRow is 1-based, like
    // FilterIndex.
    const struct {
        TOpenDialog* dialog;
        int startRow;
        const char* typed;
        Qt::Key key;  // on the type list: End is "Все (*.*)", Home the first row, Down the next
        const char* shown;
        const char* chosen;
    } cases[] = {
        {&save, 1, "report.txt", Qt::Key_End, "report.txt", "report.txt"},
        {&save, 1, "report", Qt::Key_End, "report", "report.myf"},
        {&save, 1, "report.txt", Qt::Key_Down, "report.myf", "report.myf"},  // a real extension is swapped
        {&save, 3, "report.myf", Qt::Key_Home, "report.txt", "report.txt"},
        {&open, 1, "report.txt", Qt::Key_End, "report.txt", "report.txt"},
    };
    for (const auto& c : cases) {
        // Set before Execute, so the dialog opens on that row.
        c.dialog->FilterIndex = c.startRow;
        WithModal<QFileDialog>(
            [&](QFileDialog& dialog) {
                TypeKeys(dialog, c.typed);
                QTest::keyClick(&TypeList(dialog), c.key);
                EXPECT_EQ(NameBox(dialog).text().toStdString(), c.shown) << c.typed;
                PressEnter(dialog);
            },
            [&] { EXPECT_TRUE(c.dialog->Execute()) << c.typed; });
        EXPECT_EQ(c.dialog->FileName, PathIn(c.chosen)) << c.typed;
    }
}

TEST_F(FileDialogTest, ANameWithWildcardsListsTheMatchingFilesAndTheDialogStaysOpen)
{
    QDir(folder.path()).mkdir("sub");
    for (const char* name : {"a.txt", "b.myf", "c.txt", "sub/d.txt", "sub/e.myf", "odd*.txt"})
        std::ofstream(PathIn(name)) << "x";
    // With ?.txt only one-letter names match, so odd*.txt is left out. A pattern with a folder
    // part, typed relative or absolute, moves the dialog into sub, which holds no folder.
    const struct {
        std::string typed;
        std::string folder;
        std::string listed;  // folders are always listed
    } cases[] = {
        {"*.myf", "", "b.myf sub"},
        {"?.txt", "", "a.txt c.txt sub"},
        {"*.txt;*.myf", "", "a.txt b.myf c.txt odd*.txt sub"},
        {"sub/*.txt", "sub", "d.txt"},
        {PathIn("sub/*"), "sub", "d.txt e.myf"},
    };
    for (TOpenDialog* chooser : {&open, static_cast<TOpenDialog*>(&save)}) {
        // Wildcards only filter the view: after the cancel, Execute returns false and FileName is
        // what it was before.
        const std::string before = chooser->FileName;
        for (const auto& c : cases) {
            WithModal<QFileDialog>(
                [&](QFileDialog& dialog) {
                    TypeKeys(dialog, c.typed);
                    PressEnter(dialog);
                    EXPECT_TRUE(dialog.isVisible()) << c.typed;
                    const QString shown = QDir::cleanPath(folder.filePath(QString::fromStdString(c.folder)));
                    EXPECT_EQ(dialog.directory().absolutePath().toStdString(), shown.toStdString()) << c.typed;
                    EXPECT_EQ(Listed(dialog, c.listed), c.listed) << c.typed;
                    dialog.reject();
                },
                [&] { EXPECT_FALSE(chooser->Execute()) << c.typed; });
            EXPECT_EQ(chooser->FileName, before) << c.typed;
        }
        // A file that has * in its name is still that file.
        WithModal<QFileDialog>(
            [&](QFileDialog& dialog) {
                // odd*.txt exists, so this name is taken as that file and not as a pattern; this
                // runs for both dialogs.
                TypeKeys(dialog, "odd*.txt");
                PressEnter(dialog);
            },
            [&] { EXPECT_TRUE(chooser->Execute()); });
        EXPECT_EQ(chooser->FileName, PathIn("odd*.txt"));
    }
}

TEST_F(FileDialogTest, AFullPathIsTakenWhateverFolderIsShownAndWhereverTheWorkingFolderIs)
{
    // The same file names exist under A and under B/A, so a name resolved against the wrong folder
    // would point to a real but different file.
    for (const char* path : {"A/B", "B/A", "C"})
        QDir(folder.path()).mkpath(path);
    for (const char* name : {"A/first.txt", "A/other.txt", "B/A/first.txt", "B/A/other.txt"})
        std::ofstream(PathIn(name)) << "x";
    const struct {
        TOpenDialog* dialog;
        const char* proposed;  // the dialog shows its folder
        const char* working;
        const char* typed;
    } cases[] = {
        {&open, "A/first.txt", "A/B", "A/other.txt"},  // working folder below the shown one
        {&open, "B/A/first.txt", "B", "B/A/other.txt"},  // and above it
        {&open, "A/first.txt", "B", "B/A/other.txt"},  // a file in another folder
        {&open, "A/first.txt", "A/B", "B/../A/other.txt"},  // not yet cleaned
        {&save, "A/first.txt", "A/B", "A/other.txt"},  // an existing file to replace
        {&save, "A/first.txt", "A/B", "A/new.txt"},  // a new name in the shown folder
        {&save, "A/first.txt", "A/B", "C/new.txt"},  // and in another one
    };
    for (const auto& c : cases) {
        // The shown folder comes from the proposed file and the working folder from `working`; the
        // typed absolute path must win over both.
        c.dialog->FileName = PathIn(c.proposed);
        QDir::setCurrent(QString::fromStdString(PathIn(c.working)));
        WithModal<QFileDialog>(
            [&](QFileDialog& dialog) {
                TypeKeys(dialog, PathIn(c.typed));
                EXPECT_TRUE(AcceptButton(dialog).isEnabled()) << c.typed;
                PressEnter(dialog);
                // A dialog still open after Enter is closed so that its loop ends; Execute then
                // returns false and its expectation fails.
                if (dialog.isVisible())
                    dialog.reject();
            },
            [&] { EXPECT_TRUE(c.dialog->Execute()) << c.typed; });
        const QString typed = QString::fromStdString(PathIn(c.typed));
        // The typed path is compared after cleaning, so B/../A/other.txt is expected back as the
        // path ending in A/other.txt.
        EXPECT_EQ(c.dialog->FileName, QDir::cleanPath(typed).toStdString()) << c.typed;
    }
}

// The open and save dialogs driven as a user drives them: what a confirmed
// or cancelled dialog leaves in FileName and FilterIndex, the filter rows,
// the default extension and the working folder.
#include "ui/file_dialogs.h"
#include "vcl/win32/wide_text.h"

#include "ui/win32/dialog_driver.h"

#include <windows.h>

#include <commdlg.h>
#include <dlgs.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Three description and pattern pairs make rows 1 to 3. Row 3 takes every file.
const char* const OpenFilter = "Текстовые|*.txt|Свои|*.myf|Все|*.*";

// Each test gets a folder of its own under the temp directory and a save dialog with the filter,
// the default extension "*.myf" and the options. The open dialog is left as it was constructed.
class FileDialogTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The process id in the folder name keeps concurrent runs of the suite apart.
        folder_ = fs::temp_directory_path() / ("listok-dialogs-" + std::to_string(GetCurrentProcessId()));
        fs::create_directories(folder_);
        start_ = fs::current_path();
        dialog_.Filter = OpenFilter;
        dialog_.DefaultExt = "*.myf";
        dialog_.Options = ofHideReadOnly | ofEnableSizing;
    }

    void TearDown() override
    {
        // The working folder is restored first, because a confirmed dialog can make the test
        // folder the working folder, and remove_all runs after.
        fs::current_path(start_);
        fs::remove_all(folder_);
    }

    // The path is joined in wide characters, so Cyrillic names survive. It is returned in
    // FromWide's narrow form, the same form FileName is compared in.
    std::string InFolder(const std::string& name) const { return FromWide((folder_ / ToWide(name)).wstring()); }

    fs::path folder_;
    fs::path start_;
    TSaveDialog dialog_{nullptr};
    TOpenDialog open_{nullptr};
};

// The name box of the Explorer look: an editable combo box or an edit.
void TypeName(HWND dialog, const std::string& name)
{
    // The name box is found by which of the two controls exists.
    const int box = GetDlgItem(dialog, cmb13) != nullptr ? cmb13 : edt1;
    SetDlgItemTextW(dialog, box, ToWide(name).c_str());
}

int ShownRow(HWND dialog)
{
    // CB_GETCURSEL counts from 0 and gives -1 when nothing is selected. Adding 1 gives the 1-based
    // FilterIndex row, or 0 when there is no selection.
    return static_cast<int>(SendMessageW(GetDlgItem(dialog, cmb1), CB_GETCURSEL, 0, 0)) + 1;
}

TEST_F(FileDialogTest, CancelLeavesNameAndRowAsTheyWere)
{
    dialog_.FileName = "NewDocument";
    dialog_.FilterIndex = 2;
    std::wstring proposed;
    int row = 0;
    DialogDriver user([&](HWND dialog) {
        wchar_t text[MAX_PATH] = {};
        GetDlgItemTextW(dialog, GetDlgItem(dialog, cmb13) != nullptr ? cmb13 : edt1, text, MAX_PATH);
        proposed = text;
        row = ShownRow(dialog);
        // The third row is chosen before cancelling. FilterIndex still being 2 afterwards shows
        // that the choice was discarded.
        Choose(dialog, cmb1, 2);
        Press(dialog, IDCANCEL);
    });
    EXPECT_FALSE(dialog_.Execute());
    EXPECT_TRUE(user.Acted());
    EXPECT_EQ(proposed, L"NewDocument");
    EXPECT_EQ(row, 2);
    EXPECT_EQ(dialog_.FileName, "NewDocument");
    EXPECT_EQ(dialog_.FilterIndex, 2);
}

TEST_F(FileDialogTest, RowsComeFromTheFilterAndTheTitleIsShown)
{
    dialog_.Title = "Сохранить как";
    std::vector<std::wstring> rows;
    // The buffer holds 64 characters. It is then cut to the length GetWindowTextW reports.
    std::wstring title(64, L'\0');
    DialogDriver user([&](HWND dialog) {
        for (int row = 0; row < 3; ++row)
            rows.push_back(RowText(dialog, cmb1, row));
        title.resize(static_cast<std::size_t>(GetWindowTextW(dialog, title.data(), 64)));
        Press(dialog, IDCANCEL);
    });
    dialog_.Execute();
    EXPECT_EQ(rows, (std::vector<std::wstring>{L"Текстовые", L"Свои", L"Все"}));
    EXPECT_EQ(title, L"Сохранить как");
}

TEST_F(FileDialogTest, ConfirmedSaveGivesFullPathRowAndWorkingFolderAndProposesThemNextTime)
{
    const std::string typed = InFolder("заметки");
    DialogDriver first([&](HWND dialog) {
        // Index 2 is the third row, "Все", with the pattern *.*.
        Choose(dialog, cmb1, 2);
        TypeName(dialog, typed);
        Press(dialog, IDOK);
    });
    ASSERT_TRUE(dialog_.Execute());
    EXPECT_FALSE(first.Stuck());
    // Row 3 takes every file, so the default extension completes the name.
    EXPECT_EQ(dialog_.FileName, typed + ".myf");
    EXPECT_EQ(dialog_.FilterIndex, 3);
    // After confirming, the working folder is the folder of the chosen file.
    EXPECT_TRUE(fs::equivalent(fs::current_path(), folder_));

    std::wstring proposed;
    int row = 0;
    DialogDriver second([&](HWND dialog) {
        wchar_t text[MAX_PATH] = {};
        GetDlgItemTextW(dialog, GetDlgItem(dialog, cmb13) != nullptr ? cmb13 : edt1, text, MAX_PATH);
        proposed = text;
        row = ShownRow(dialog);
        Press(dialog, IDCANCEL);
    });
    dialog_.Execute();
    EXPECT_EQ(row, 3);
    // Only the typed stem is looked for, because the proposed text may also carry the folder or
    // the extension.
    EXPECT_NE(proposed.find(L"заметки"), std::wstring::npos) << FromWide(proposed);
}

TEST_F(FileDialogTest, AnExistingFileIsChosenForSavingWithoutAQuestion)
{
    const std::string existing = InFolder("old.txt");
    // The temporary ofstream writes one byte and closes at the end of the statement, so the file
    // exists before the dialog opens.
    std::ofstream(fs::path(ToWide(existing))) << "x";
    DialogDriver user([&](HWND dialog) {
        TypeName(dialog, existing);
        Press(dialog, IDOK);
    });
    ASSERT_TRUE(dialog_.Execute());
    // A dialog that was not stuck was not held open by an overwrite question.
    EXPECT_FALSE(user.Stuck());
    EXPECT_EQ(dialog_.FileName, existing);
}

TEST_F(FileDialogTest, OpenReturnsANameThatDoesNotExistAndKeepsItsOwnName)
{
    open_.Filter = OpenFilter;
    const std::string missing = InFolder("missing.txt");
    DialogDriver user([&](HWND dialog) {
        TypeName(dialog, missing);
        Press(dialog, IDOK);
    });
    ASSERT_TRUE(open_.Execute());
    EXPECT_EQ(open_.FileName, missing);
    EXPECT_FALSE(IsExistingFile(open_.FileName));
    // The save dialog's FileName stays empty, so the two dialogs keep separate names.
    EXPECT_EQ(dialog_.FileName, "");
}

TEST_F(FileDialogTest, IsExistingFileIsTrueOnlyForAnExistingFile)
{
    // The case list below shows that only a regular file counts: a folder, a missing name and an
    // empty string are all false.
    const std::string file = InFolder("файл.txt");
    std::ofstream(fs::path(ToWide(file))) << "x";
    fs::create_directories(folder_ / L"папка");
    const struct {
        std::string name;
        bool exists;
    } cases[] = {
        {file, true}, {InFolder("папка"), false}, {InFolder("нет.txt"), false}, {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsExistingFile(c.name), c.exists) << c.name;
}

} // namespace

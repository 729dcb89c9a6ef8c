// The nine commands observed on the real main window: what each changes, in
// order, and what it leaves as it was.

#include "support/file_dialog_typing.h"
#include "support/files.h"
#include "support/main_window_fixture.h"
#include "support/modal.h"
#include "ui/color_dialog.h"
#include "ui/file_dialogs.h"
#include "ui/font_dialog.h"
#include "ui/qt/font_dialog_window.h"
#include "ui/memo.h"
#include "ui/menu_item.h"
#include "ui/speed_button.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QLineEdit>
#include <QMainWindow>
#include "ui/qt/memo/view.h"

#include <filesystem>
#include <functional>

namespace {

// Types the name into the dialog's name box and confirms, as a user would.
void ConfirmFile(QFileDialog& dialog, const std::string& path)
{
    TypeNameAndConfirm(dialog, path);
}

// It takes a QDialog, so the same handler cancels the file, colour and font dialogs alike.
void Cancel(QDialog& dialog)
{
    dialog.reject();
}

// Compared as a whole, so that a mismatch prints the alignment and all three Enabled flags through
// the operator below.
struct ToolbarState {
    TAlignment alignment;
    bool left, center, right; // Enabled of the three buttons

    friend bool operator==(const ToolbarState&, const ToolbarState&) = default;
};

std::ostream& operator<<(std::ostream& out, const ToolbarState& s)
{
    // googletest uses this to print a mismatched ToolbarState; the bools print as 0 or 1.
    return out << "alignment " << s.alignment << " enabled L" << s.left << " C" << s.center << " R" << s.right;
}

ToolbarState CurrentToolbar()
{
    return {Form1->Memo1->Alignment(), Form1->BtnLeft->Enabled(), Form1->BtnCenter->Enabled(),
            Form1->BtnRight->Enabled()};
}

} // namespace

TEST_F(MainWindowTest, StartsWithTheDefinitionsStateAndLeftButtonDisabled)
{
    // The startup document is named NewDocument, and the save dialog is preset to the same name.
    EXPECT_EQ(Form1->Caption(), "NewDocument");
    // The empty document's text is a single CRLF, not an empty string.
    EXPECT_EQ(Form1->Memo1->GetText(), "\r\n");
    EXPECT_EQ(static_cast<MemoView*>(Form1->Memo1->Handle())->Caret(), 0u);
    EXPECT_TRUE(Form1->Memo1->HasFocus());
    EXPECT_EQ(CurrentToolbar(), (ToolbarState{taLeftJustify, false, true, true}));
    EXPECT_EQ(Form1->Memo1->Color(), clWindow);
    EXPECT_EQ(Form1->Memo1->Font(), TFont{});
    EXPECT_TRUE(Form1->Memo1->ParentFont());
    EXPECT_EQ(Form1->OpenDialog1->FileName, "");
    EXPECT_EQ(Form1->SaveDialog1->FileName, "NewDocument");
    EXPECT_EQ(Form1->ColorDialog1->Color, clBlack);
    EXPECT_EQ(Form1->FontDialog1->Font, TFont{});
}

TEST_F(MainWindowTest, AlignmentCommandsKeepExactlyTheCurrentButtonDisabled)
{
    using Command = void (TForm1::*)(TObject*);
    // Repeating a command (centre twice, left twice) checks that pressing the current alignment
    // again changes nothing.
    const struct {
        Command command;
        ToolbarState after;
    } steps[] = {
        {&TForm1::BtnCenterClick, {taCenter, true, false, true}},
        {&TForm1::BtnCenterClick, {taCenter, true, false, true}},
        {&TForm1::BtnRightClick, {taRightJustify, true, true, false}},
        {&TForm1::BtnLeftClick, {taLeftJustify, false, true, true}},
        {&TForm1::BtnLeftClick, {taLeftJustify, false, true, true}},
        {&TForm1::BtnRightClick, {taRightJustify, true, true, false}},
        {&TForm1::BtnCenterClick, {taCenter, true, false, true}},
    };
    Form1->Memo1->SetTextBuf("some text");
    for (const auto& step : steps) {
        (Form1->*step.command)(nullptr);
        EXPECT_EQ(CurrentToolbar(), step.after);
        EXPECT_EQ(Form1->Memo1->GetText(), "some text");
        EXPECT_EQ(Form1->Caption(), "NewDocument");
    }
}

TEST_F(MainWindowTest, ButtonsAndMenuItemsShareTheirCommandsHandler)
{
    Form1->Memo1->SetTextBuf("text");
    // CallEvent invokes the OnClick handler stored on each control, so a menu item and its button
    // produce identical effects only when they share a handler.
    CallEvent(Form1->mCenter->OnClick, Form1->mCenter);
    EXPECT_EQ(CurrentToolbar(), (ToolbarState{taCenter, true, false, true}));
    CallEvent(Form1->BtnRight->OnClick, Form1->BtnRight);
    EXPECT_EQ(CurrentToolbar(), (ToolbarState{taRightJustify, true, true, false}));
    CallEvent(Form1->mLeft->OnClick, Form1->mLeft);
    EXPECT_EQ(CurrentToolbar(), (ToolbarState{taLeftJustify, false, true, true}));
    CallEvent(Form1->mNew->OnClick, Form1->mNew);
    // After New the text is empty, unlike the CRLF of the startup document.
    EXPECT_EQ(Form1->Memo1->GetText(), "");
}

TEST_F(MainWindowTest, NewEmptiesTheTextAndNamesTheDocumentOnly)
{
    Form1->BtnCenterClick(nullptr);
    Form1->Memo1->SetColor(clWhite);
    Form1->SetCaption("/somewhere/else.txt");
    Form1->Memo1->SetTextBuf("line\r\nline");
    Form1->BtnNewClick(nullptr);
    EXPECT_EQ(Form1->Memo1->GetText(), "");
    EXPECT_EQ(Form1->Caption(), "NewDocument");
    // New leaves the alignment set before it (centred) and the colour, and only empties the text
    // and resets the name.
    EXPECT_EQ(CurrentToolbar(), (ToolbarState{taCenter, true, false, true}));
    EXPECT_EQ(Form1->Memo1->Color(), clWhite);
    EXPECT_EQ(Form1->SaveDialog1->FileName, "NewDocument");
}

TEST_F(MainWindowTest, SaveWritesTheTextAndNamesTheDocument)
{
    const std::string path = PathIn("first.txt");
    WithModal<QFileDialog>([&](QFileDialog& d) { ConfirmFile(d, path); }, [] { Form1->BtnSaveClick(nullptr); });
    // The startup text is written byte for byte, giving a two-byte file of CR and LF.
    EXPECT_EQ(ReadBytes(path), "\r\n");
    EXPECT_EQ(Form1->Caption(), path);
    EXPECT_EQ(Form1->SaveDialog1->FileName, path);
    EXPECT_EQ(Form1->OpenDialog1->FileName, "");

    Form1->BtnNewClick(nullptr);
    WithModal<QFileDialog>([&](QFileDialog& d) { ConfirmFile(d, path); }, [] { Form1->BtnSaveClick(nullptr); });
    // Saving the emptied document over the same path truncates it to zero bytes.
    EXPECT_EQ(ReadBytes(path), "");
    EXPECT_TRUE(shownErrors.empty());
}

TEST_F(MainWindowTest, OpenReadsAnExistingFileAndNamesTheDocument)
{
    const std::string path = PathIn("letter.txt");
    WriteBytes(path, "one\ntwo\rthree");
    WithModal<QFileDialog>([&](QFileDialog& d) { ConfirmFile(d, path); }, [] { Form1->BtnOpenClick(nullptr); });
    // LF and a lone CR both become CRLF on opening: "one\ntwo\rthree" reads as
    // "one\r\ntwo\r\nthree".
    EXPECT_EQ(Form1->Memo1->GetText(), "one\r\ntwo\r\nthree");
    EXPECT_EQ(Form1->Caption(), path);
    EXPECT_EQ(Form1->OpenDialog1->FileName, path);
    // Open names the document but leaves the save dialog's file name untouched.
    EXPECT_EQ(Form1->SaveDialog1->FileName, "NewDocument");
}

TEST_F(MainWindowTest, OpenOfANameThatIsNoFileReadsNothingButNamesTheDocument)
{
    Form1->Memo1->SetTextBuf("kept");
    const std::string name = PathIn("missing.txt");
    WithModal<QFileDialog>([&](QFileDialog& d) { ConfirmFile(d, name); }, [] { Form1->BtnOpenClick(nullptr); });
    // The missing file leaves the text as it was, yet the caption still takes the typed name.
    EXPECT_EQ(Form1->Memo1->GetText(), "kept");
    EXPECT_EQ(Form1->Caption(), name);
}

TEST_F(MainWindowTest, CancelledDialogsEndTheirCommandWithNoEffect)
{
    // With the working folder inside the test folder, a save under the default name would land
    // where the existence check below looks for it.
    std::filesystem::current_path(folder.path().toStdString());
    Form1->Memo1->SetTextBuf("unsaved");
    Form1->Memo1->SetColor(clWhite);
    const TFont fontBefore = Form1->Memo1->Font();

    WithModal<QFileDialog>(Cancel, [] { Form1->BtnSaveClick(nullptr); });
    WithModal<QFileDialog>(Cancel, [] { Form1->BtnOpenClick(nullptr); });
    WithModal<QColorDialog>(Cancel, [] { Form1->BtnColorClick(nullptr); });
    WithModal<FontDialogWindow>(Cancel, [] { Form1->BtnFontClick(nullptr); });

    EXPECT_FALSE(std::filesystem::exists(PathIn("NewDocument")));
    EXPECT_EQ(Form1->Caption(), "NewDocument");
    EXPECT_EQ(Form1->Memo1->GetText(), "unsaved");
    EXPECT_EQ(Form1->Memo1->Color(), clWhite);
    EXPECT_EQ(Form1->Memo1->Font(), fontBefore);
    // A cancelled colour dialog does not store a colour, so the dialog keeps its black default.
    EXPECT_EQ(Form1->ColorDialog1->Color, clBlack);
}

TEST_F(MainWindowTest, BackgroundColourTakesTheConfirmedColourOnly)
{
    WithModal<QColorDialog>(
        [](QColorDialog& d) {
            EXPECT_EQ(d.currentColor(), QColor(0, 0, 0)) << "the first colour dialog starts on black";
            d.setCurrentColor(QColor(0x12, 0x34, 0x56));
            d.accept();
        },
        [] { Form1->BtnColorClick(nullptr); });
    // The colour value keeps red in its low byte: red 0x12, green 0x34, blue 0x56 give 0x563412.
    EXPECT_EQ(Form1->Memo1->Color(), 0x563412);
    EXPECT_EQ(Form1->ColorDialog1->Color, 0x563412);
    EXPECT_EQ(Form1->Memo1->Font(), TFont{});
    // The focus returns only once queued events have run.
    QApplication::processEvents();
    EXPECT_TRUE(Form1->Memo1->HasFocus()) << "the focus comes back to the text area";
}

TEST_F(MainWindowTest, FontTakesTheConfirmedFontAndStopsFollowingTheWindow)
{
    WithModal<FontDialogWindow>(
        [](FontDialogWindow& d) {
            // 15 points are 20 pixels on the 96 dpi test screen.
            if (auto* size = d.findChild<QLineEdit*>(QStringLiteral("sizeEdit"))) {
                size->selectAll();
                QTest::keyClicks(size, QStringLiteral("15"));
            } else {
                ADD_FAILURE() << "the font dialog has no size box";
            }
            d.accept();
        },
        [] { Form1->BtnFontClick(nullptr); });
    EXPECT_EQ(Form1->Memo1->Font(), Form1->FontDialog1->Font);
    // 15 × 96 / 72 = 20 pixels, stored as a negative Height.
    EXPECT_EQ(Form1->Memo1->Font().Height, -20);
    // Once a font is chosen, the memo no longer takes its font from the window.
    EXPECT_FALSE(Form1->Memo1->ParentFont());
    EXPECT_EQ(Form1->Memo1->Color(), clWindow);
}

TEST_F(MainWindowTest, AFailedSaveShowsItsErrorAndTheWindowGoesOn)
{
    // The folder is never created, so creating the file fails with the system's text for a missing
    // path.
    const std::string path = PathIn("no-such-folder/file.txt");
    WithModal<QFileDialog>([&](QFileDialog& d) { ConfirmFile(d, path); },
                           [] { CallEvent(Form1->BtnSave->OnClick, Form1->BtnSave); });
    // The error reaches the fixture's error list exactly once instead of escaping the click
    // handler.
    ASSERT_EQ(shownErrors.size(), 1u);
    EXPECT_EQ(shownErrors[0], "Cannot create file \"" + path + "\". No such file or directory");
    EXPECT_EQ(Form1->Caption(), "NewDocument");

    // The window still handles commands after the failed save.
    CallEvent(Form1->BtnCenter->OnClick, Form1->BtnCenter);
    EXPECT_EQ(CurrentToolbar(), (ToolbarState{taCenter, true, false, true}));
}

TEST_F(MainWindowTest, ExitEndsTheApplicationWithoutAQuestion)
{
    Form1->Memo1->SetTextBuf("unsaved changes");
    // Exit with unsaved text asks nothing: the application is marked terminated and the window
    // hidden straight away.
    Form1->mExitClick(nullptr);
    EXPECT_TRUE(Application().Terminated());
    EXPECT_FALSE(Form1->Window()->isVisible());
}

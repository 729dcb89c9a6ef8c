// The shipped definition of the main window, and what the reader says about
// broken ones.

#include "support/main_window_fixture.h"
#include "support/modal.h"
#include "ui/main_menu.h"
#include "ui/memo.h"
#include "ui/panel.h"
#include "ui/speed_button.h"
#include "vcl/form_builder.h"

#include <QColorDialog>
#include <QFileDialog>

#include <string>

namespace {

// The class of the modal dialog an event handler shows (cancelled at once),
// or "" when it shows none.
std::string DialogShownBy(const TNotifyEvent& handler, TObject* sender)
{
    // Stays empty when no modal dialog becomes active while the handler runs, which is how "shows
    // none" is reported.
    std::string shown;
    // A modal dialog runs its own event loop, so this 5 ms timer keeps firing inside it. Each tick
    // records the class of the active dialog and rejects it, which lets CallEvent return instead
    // of waiting for a user.
    auto* poll = new QTimer;
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, [&shown, poll] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            shown = dialog->metaObject()->className();
            dialog->reject();
        }
    });
    poll->start();
    CallEvent(handler, sender);
    // Deleting the timer right after the call stops the polling, so a dialog opened later by
    // another test is not rejected by it.
    delete poll;
    return shown;
}

} // namespace

TEST_F(MainWindowTest, DefinitionFillsEveryReference)
{
    // Each published field must be filled by the build with a component whose name matches the
    // field name and whose owner is the form itself.
    for (const TPublished::Field& field : Form1->Published().Fields()) {
        TComponent* component = field.get(*Form1);
        ASSERT_NE(component, nullptr) << field.name;
        EXPECT_EQ(component->Name(), field.name);
        EXPECT_EQ(component->Owner(), Form1);
    }
    EXPECT_EQ(Form1->Menu(), Form1->MainMenu1);
    // The panel holds exactly 8 controls. BtnFont sits inside it, while Memo1 is placed on the
    // form directly, not on the panel.
    EXPECT_EQ(Form1->Panel1->ControlCount(), 8);
    EXPECT_EQ(Form1->BtnFont->Parent(), Form1->Panel1);
    EXPECT_EQ(Form1->Memo1->Parent(), Form1);
}

TEST_F(MainWindowTest, EachButtonAndItsMenuItemRunTheSameCommand)
{
    // Each row pairs a speed button with its menu item and the class name that metaObject reports
    // for the dialog both must open.
    const struct {
        TSpeedButton* button;
        TMenuItem* item;
        const char* dialog;
    } commands[] = {
        {Form1->BtnOpen, Form1->mOpen, "QFileDialog"},  {Form1->BtnSave, Form1->mSave, "QFileDialog"},
        {Form1->BtnColor, Form1->mColor, "QColorDialog"}, {Form1->BtnFont, Form1->mFont, "FontDialogWindow"},
    };
    for (const auto& command : commands) {
        // The sender passed to the handler is the control being tested, so button and item are
        // checked separately and a failure names the one that went wrong.
        EXPECT_EQ(DialogShownBy(command.button->OnClick, command.button), command.dialog) << command.button->Name();
        EXPECT_EQ(DialogShownBy(command.item->OnClick, command.item), command.dialog) << command.item->Name();
    }
    // Headings that only open submenus, and the separator N12, must have no click handler.
    for (TMenuItem* heading : {Form1->N1, Form1->N2, Form1->mAlign, Form1->N12})
        EXPECT_FALSE(heading->OnClick) << heading->Name();
    // mExit and OnCreate are only checked to be assigned, not run.
    EXPECT_TRUE(Form1->mExit->OnClick);
    EXPECT_TRUE(Form1->OnCreate);
}

TEST_F(MainWindowTest, DefinitionGivesTheMenuTreeInItsOrder)
{
    // The menu's root item holds the two top headings. Checking its count first keeps Items(0) and
    // Items(1) in range.
    TMenuItem& bar = Form1->MainMenu1->Items();
    ASSERT_EQ(bar.Count(), 2);
    // Parents are listed with their children in display order. mAlign is both a child of N2 and a
    // parent of the three alignment items.
    const std::vector<std::pair<TMenuItem*, std::vector<TMenuItem*>>> tree = {
        {Form1->N1, {Form1->mNew, Form1->mOpen, Form1->mSave, Form1->N12, Form1->mExit}},
        {Form1->N2, {Form1->mAlign, Form1->mColor, Form1->mFont}},
        {Form1->mAlign, {Form1->mLeft, Form1->mRight, Form1->mCenter}},
    };
    EXPECT_EQ(bar.Items(0), Form1->N1);
    EXPECT_EQ(bar.Items(1), Form1->N2);
    for (const auto& [parent, children] : tree) {
        // Asserting the count first stops the index loop from reading past a parent's items.
        ASSERT_EQ(parent->Count(), static_cast<int>(children.size())) << parent->Name();
        for (std::size_t i = 0; i < children.size(); ++i)
            EXPECT_EQ(parent->Items(static_cast<int>(i)), children[i]) << parent->Name() << " row " << i;
    }
    EXPECT_EQ(Form1->mCenter->ShortCut(), 16451);
    EXPECT_EQ(Form1->mLeft->GroupIndex, 1);
    EXPECT_EQ(Form1->mLeft->ImageIndex, 0);
    EXPECT_TRUE(Form1->N12->IsSeparator());
}

// ---- broken definitions --------------------------------------------------

namespace {

// One broken definition: a text edit to the shipped form resource, and the exact message the
// reader must give for it.
struct Breakage {
    const char* original; // text of the shipped definition to replace (first occurrence)
    // Replacement text; it may be empty, which deletes the original.
    const char* broken;
    const char* marker;   // where the error is reported: the first occurrence of this in the broken text
    const char* where;    // Component.Property
    // Last part of the message, after the position and Component.Property.
    const char* what;
};

// "Line L, column C" of the first occurrence of `marker`, counted the way an
// editor shows it (columns in characters from 1).
std::string PositionOf(const std::string& text, const std::string& marker)
{
    const std::size_t at = text.find(marker);
    const std::string before = text.substr(0, at);
    // When there is no newline, rfind returns npos and adding 1 wraps round to 0, the start of the
    // text.
    const std::size_t lineStart = before.rfind('\n') + 1;
    int column = 1;
    for (std::size_t i = lineStart; i < at; ++i)
        column += (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80;
    const int line = 1 + static_cast<int>(std::count(before.begin(), before.end(), '\n'));
    return "Line " + std::to_string(line) + ", column " + std::to_string(column);
}

// The definition is built into a fresh form, and the EFormError message is returned. A definition
// that builds without error returns "(no error)", so it fails the comparison instead of leaving
// the loop.
std::string MessageOfBuilding(const std::string& definition)
{
    TForm1 form(nullptr);
    try {
        BuildForm(form, definition);
    } catch (const EFormError& error) {
        return error.Message();
    }
    return "(no error)";
}

} // namespace

TEST_F(MainWindowTest, BrokenDefinitionsFailWithPlaceAndName)
{
    // Each case edits its own copy of this text, so the breakages never add up.
    const std::string shipped = LoadFormResource("TFORM1");
    // In the last case the whole ColorDialog1 block is deleted. The error is then reported at the
    // form's own header, because no line is left for the missing component.
    const Breakage cases[] = {
        {"object Panel1: TPanel", "object Panel1: TPanelX", "object Panel1", "Panel1", "unknown class TPanelX"},
        {"Flat = True\n      Glyph = 'new'", "Flat = True\n      Flatness = 2", "Flatness", "BtnNew.Flatness",
         "unknown property Flatness of TSpeedButton"},
        {"Align = alTop", "Align = alTopmost", "Align = alTopmost", "Panel1.Align", "unknown identifier 'alTopmost'"},
        {"OnClick = BtnNewClick", "OnClick = BtnNewClicked", "OnClick = BtnNewClicked", "BtnNew.OnClick",
         "no handler named 'BtnNewClicked' in TForm1"},
        {"Menu = MainMenu1", "Menu = MainMenu2", "Menu = MainMenu2", "Form1.Menu", "no component named 'MainMenu2'"},
        {"Menu = MainMenu1", "Menu = Memo1", "Menu = Memo1", "Form1.Menu", "'Memo1' is not a menu"},
        {"object N12: TMenuItem", "object N13: TMenuItem", "object N13", "N13", "TForm1 has no field N13"},
        {"object Memo1: TMemo", "object Memo1: TPanel", "object Memo1", "Memo1",
         "field Memo1 of TForm1 cannot hold a TPanel"},
        {"Glyph = 'new'", "Glyph = 'nothing'", "Glyph = 'nothing'", "BtnNew.Glyph", "no picture named 'nothing'"},
        {"ShortCut = 16462", "ShortCut = 70000", "ShortCut = 70000", "mNew.ShortCut", "shortcut 70000 out of range"},
        {"Caption = 'NewDocument'", "Caption = 12", "Caption = 12", "Form1.Caption", "expected a string"},
        {"object Form1: TForm1", "object Form1: TForm2", "object Form1", "Form1",
         "class TForm2 does not match form class TForm1"},
        {"  object ColorDialog1: TColorDialog\n    Left = 24\n    Top = 64\n  end\n", "", "object Form1", "Form1",
         "component ColorDialog1 is missing from the definition"},
    };
    for (const Breakage& breakage : cases) {
        std::string definition = shipped;
        const std::size_t at = definition.find(breakage.original);
        // If a change to the shipped resource removes the original text, this stops the case
        // before replace is called with npos.
        ASSERT_NE(at, std::string::npos) << breakage.original;
        definition.replace(at, std::string(breakage.original).size(), breakage.broken);
        // The position is taken in the broken text, after the replacement, because the replacement
        // can shift later lines and columns.
        const std::string expected =
            PositionOf(definition, breakage.marker) + ": " + breakage.where + ": " + breakage.what;
        EXPECT_EQ(MessageOfBuilding(definition), expected);
    }
}

// The settings the definition stores, as the components hold them, and the
// rule that a setter given the current value changes nothing.

#include "support/main_window_fixture.h"
#include "ui/file_dialogs.h"
#include "ui/main_menu.h"
#include "ui/memo.h"
#include "ui/panel.h"
#include "ui/speed_button.h"

#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include "ui/qt/memo/view.h"

#include <functional>
#include <map>

// Each row pairs a toolbar button with its stored left edge and glyph name; every button is 22 by
// 22 at the panel's top, so left edges step by 24 within a group, with a gap of 40 between groups
// (48 to 88, 136 to 176).
TEST_F(MainWindowTest, ToolbarButtonsStandAtTheirStoredPlaces)
{
    const struct {
        TSpeedButton* button;
        int left;
        const char* glyph;
    } buttons[] = {
        {Form1->BtnNew, 0, "new"},     {Form1->BtnOpen, 24, "open"},     {Form1->BtnSave, 48, "save"},
        {Form1->BtnLeft, 88, "left"},  {Form1->BtnCenter, 112, "center"}, {Form1->BtnRight, 136, "right"},
        {Form1->BtnColor, 176, "color"}, {Form1->BtnFont, 200, "font"},
    };
    for (const auto& b : buttons) {
        // The button's name goes with the failure message, so a mismatch shows which row failed.
        EXPECT_EQ(b.button->Handle()->geometry(), QRect(b.left, 0, 22, 22)) << b.button->Name();
        EXPECT_EQ(b.button->Glyph(), b.glyph);
        EXPECT_TRUE(b.button->Flat);
        EXPECT_EQ(b.button->Handle()->focusPolicy(), Qt::NoFocus);
    }
    // The panel sits at the top, one pixel taller than a button, and takes no focus, like the
    // buttons.
    EXPECT_EQ(Form1->Panel1->Align(), alTop);
    EXPECT_EQ(Form1->Panel1->Height(), 23);
    EXPECT_EQ(Form1->Panel1->Handle()->focusPolicy(), Qt::NoFocus);
}

TEST_F(MainWindowTest, WindowTextAreaAndDialogsHoldTheirStoredSettings)
{
    EXPECT_EQ(Form1->Left(), 197);
    EXPECT_EQ(Form1->Top(), 173);
    EXPECT_EQ(Form1->Width(), 696);
    EXPECT_EQ(Form1->Height(), 480);
    EXPECT_EQ(Form1->Color(), clBtnFace);
    EXPECT_EQ(Form1->PixelsPerInch, 96);
    EXPECT_EQ(Form1->TextHeight, 13);
    EXPECT_EQ(Form1->Window()->windowTitle(), "NewDocument");

    // The memo fills what the panel leaves, wraps words, takes Tab as text, and is first in tab
    // order with the focus.
    EXPECT_EQ(Form1->Memo1->Align(), alClient);
    EXPECT_EQ(Form1->Memo1->ScrollBars(), ssVertical);
    EXPECT_TRUE(Form1->Memo1->WantTabs());
    EXPECT_TRUE(Form1->Memo1->WordWrap());
    EXPECT_EQ(Form1->Memo1->TabOrder, 0);
    EXPECT_TRUE(Form1->Memo1->HasFocus());

    EXPECT_EQ(Form1->OpenDialog1->Filter, "Текстовые|*.txt|Свои|*.myf|Все|*.*");
    EXPECT_EQ(Form1->SaveDialog1->Filter, "Текстовые|*.txt|Cвои|*.myf|Все|*.*");
    // SaveDialog1 is cast to TOpenDialog so that one loop checks the settings both dialogs hold
    // alike.
    for (TOpenDialog* dialog : {static_cast<TOpenDialog*>(Form1->OpenDialog1), static_cast<TOpenDialog*>(Form1->SaveDialog1)}) {
        // A FilterIndex of 1 selects the first pair, the .txt filter.
        EXPECT_EQ(dialog->FilterIndex, 1);
        EXPECT_EQ(dialog->DefaultExt, "*.myf");
        EXPECT_EQ(dialog->InitialDir, "C:\\Documents and Settings\\All Users\\??????? ????");
        EXPECT_EQ(dialog->Title, "");
        EXPECT_EQ(dialog->Options, ofHideReadOnly | ofEnableSizing);
    }
}

TEST_F(MainWindowTest, TheTextAreaFillsTheClientAreaBelowTheToolbarOnEveryResize)
{
    // One size matches the stored 696 by 480, one is larger and one smaller, so the layout is
    // checked while growing and while shrinking.
    for (const QSize size : {QSize(696, 480), QSize(1000, 700), QSize(150, 120)}) {
        Form1->Window()->resize(size);
        // Pending events are processed so the resize reaches the children before their geometry is
        // read.
        QApplication::processEvents();
        const QWidget* client = Form1->ClientWidget();
        EXPECT_EQ(Form1->Panel1->Handle()->geometry(), QRect(0, 0, client->width(), 23));
        // For example, the memo starts at y 23, just under the panel, and is 23 pixels shorter
        // than the client area.
        EXPECT_EQ(Form1->Memo1->Handle()->geometry(), QRect(0, 23, client->width(), client->height() - 23));
        // BtnFont keeps its left edge of 200 at any width, so a resize does not move the buttons.
        EXPECT_EQ(Form1->BtnFont->Handle()->geometry(), QRect(200, 0, 22, 22));
    }
}

namespace {

// Counts the change events a widget receives, by type.
class ChangeCounter : public QObject {
public:
    explicit ChangeCounter(QWidget* widget) { widget->installEventFilter(this); }
    // A type never seen reads as 0 without adding an entry, which keeps the operator const.
    int operator[](QEvent::Type type) const { return counts_.count(type) ? counts_.at(type) : 0; }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // Every event type is counted, and the checks pick the change events they need.
        ++counts_[event->type()];
        // Returning false passes each event on, so counting does not change how the widget
        // behaves.
        return false;
    }

private:
    std::map<QEvent::Type, int> counts_;
};

} // namespace

TEST_F(MainWindowTest, SettersGivenTheCurrentValueChangeNothing)
{
    // The loaded text, one insertion and a selection give caret, selection and undo state that a
    // needless reset of the memo would lose.
    auto* edit = static_cast<MemoView*>(Form1->Memo1->Handle());
    Form1->Memo1->SetTextBuf("first line\r\nsecond line");
    edit->InsertText("typed ");
    edit->SetSelection(3, 8);

    // The counters are installed only after the setup edits, so the events those edits cause are
    // not counted.
    ChangeCounter window(Form1->Window());
    ChangeCounter memo(edit);
    ChangeCounter button(Form1->BtnLeft->Handle());
    Form1->SetCaption(Form1->Caption());
    Form1->BtnLeft->SetEnabled(Form1->BtnLeft->Enabled());
    Form1->Memo1->SetAlignment(Form1->Memo1->Alignment());
    Form1->Memo1->SetColor(Form1->Memo1->Color());
    Form1->Memo1->SetFont(Form1->Memo1->Font());
    Form1->Memo1->SetBounds(Form1->Memo1->Left(), Form1->Memo1->Top(), Form1->Memo1->Width(), Form1->Memo1->Height());

    EXPECT_EQ(window[QEvent::WindowTitleChange], 0);
    EXPECT_EQ(button[QEvent::EnabledChange], 0);
    EXPECT_EQ(memo[QEvent::PaletteChange], 0);
    EXPECT_EQ(memo[QEvent::FontChange], 0);
    EXPECT_EQ(memo[QEvent::Resize], 0);
    // Passing the memo its own font must leave it following the parent's font.
    EXPECT_TRUE(Form1->Memo1->ParentFont());
    EXPECT_EQ(edit->Anchor(), 3u);
    EXPECT_EQ(edit->Caret(), 8u);
    EXPECT_TRUE(edit->CanUndo());

    // The same calls with a new value do change what is seen.
    Form1->SetCaption("other");
    // Enabling counts as one change, so the test relies on BtnLeft being disabled at this point.
    Form1->BtnLeft->SetEnabled(true);
    Form1->Memo1->SetColor(0x123456);
    EXPECT_EQ(window[QEvent::WindowTitleChange], 1);
    EXPECT_EQ(button[QEvent::EnabledChange], 1);
    EXPECT_EQ(memo[QEvent::PaletteChange], 1);
}

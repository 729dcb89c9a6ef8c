// Keys for the main window: the seven shortcuts ahead of the text area in
// every keyboard layout, the menu's letters, and how the menu looks.

#include "support/main_window_fixture.h"
#include "support/modal.h"
#include "ui/main_menu.h"
#include "ui/memo.h"
#include "ui/speed_button.h"

#include <QAction>
#include <QClipboard>
#include <QFileDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include "ui/qt/memo/view.h"

namespace {

// The XKB key codes (evdev + 8) of a few keys of the PC keyboard.
constexpr quint32 KeyC = 54, KeyN = 57, KeyL = 46, KeyR = 27, KeyA = 38;

// One key press as the window system delivers it: the Qt key code of the layout's character, plus
// the physical key's native code and text.
struct Press {
    int key;            // what Qt reports: the layout's character
    Qt::KeyboardModifiers modifiers;
    quint32 native;     // 0: an event without a native code
    // UTF-8 text of the event; a Ctrl combination carries a control character or nothing.
    const char* text;
};

// Sends a key press to the focused text area, as the window system does.
void PressKey(const Press& press, bool autoRepeat = false)
{
    // The event goes straight to the text area's widget, so each test sees what happens to a key
    // that reaches the text area itself.
    QWidget* target = Form1->Memo1->Handle();
    // The native code is passed as the scan code, and the native virtual key and native modifiers
    // are 0.
    QKeyEvent event(QEvent::KeyPress, press.key, press.modifiers, press.native, 0, 0,
                    QString::fromUtf8(press.text), autoRepeat);
    QApplication::sendEvent(target, &event);
}

MemoView& Edit()
{
    // The text area's handle is used as a MemoView to reach its selection, caret and undo state.
    return *static_cast<MemoView*>(Form1->Memo1->Handle());
}

constexpr int CyrillicEs = 0x421; // С, on the C key in the Russian layout

} // namespace

TEST_F(MainWindowTest, ShortcutsMatchThePhysicalKeyInEveryLayout)
{
    const struct {
        Press press;
        TAlignment alignment;
    } cases[] = {
        {{Qt::Key_C, Qt::ControlModifier, KeyC, "\x03"}, taCenter},
        {{Qt::Key_R, Qt::ControlModifier, KeyR, "\x12"}, taRightJustify},
        {{CyrillicEs, Qt::ControlModifier, KeyC, "\x03"}, taCenter},
        {{0x41A, Qt::ControlModifier, KeyR, ""}, taRightJustify},       // К on the R key
        {{0x414, Qt::ControlModifier, KeyL, ""}, taLeftJustify},        // Д on the L key
        {{CyrillicEs, Qt::ControlModifier, 0, ""}, taCenter},           // no native code: the Russian key position
        {{Qt::Key_R, Qt::ControlModifier, 0, ""}, taRightJustify},
        {{Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier, KeyC, ""}, taRightJustify}, // no shortcut
        {{Qt::Key_C, Qt::ControlModifier | Qt::AltModifier, KeyC, ""}, taRightJustify},   // no shortcut
    };
    // The form is not reset between rows, so each row starts from the alignment the row before
    // left. This is why the two rows without a shortcut expect the right alignment set by the
    // plain Ctrl+R row just above them.
    for (const auto& c : cases) {
        PressKey(c.press);
        EXPECT_EQ(Form1->Memo1->Alignment(), c.alignment) << std::hex << c.press.key << " " << c.press.native;
    }
}

TEST_F(MainWindowTest, CtrlCCentresAndNeitherCopiesNorTypes)
{
    // The clipboard is set first, so a copy made by Ctrl+C would show up as a changed clipboard
    // text.
    QApplication::clipboard()->setText(QStringLiteral("before"));
    Form1->Memo1->SetTextBuf("selected text");
    Edit().SelectAll();
    PressKey({Qt::Key_C, Qt::ControlModifier, KeyC, "\x03"});
    EXPECT_EQ(Form1->Memo1->Alignment(), taCenter);
    EXPECT_EQ(QApplication::clipboard()->text(), "before");
    EXPECT_EQ(Form1->Memo1->GetText(), "selected text");
}

TEST_F(MainWindowTest, CtrlLAtTheStartChangesNothing)
{
    Form1->Memo1->SetTextBuf("text");
    // Typing makes undo available and moves the caret, so both can be seen to stay unchanged after
    // Ctrl+L.
    QTest::keyClicks(&Edit(), "typed");
    const std::size_t caret = Edit().Caret();
    PressKey({Qt::Key_L, Qt::ControlModifier, KeyL, "\x0c"});
    // BtnLeft stays disabled: the alignment is already left, so the command has nothing to change.
    EXPECT_FALSE(Form1->BtnLeft->Enabled());
    EXPECT_EQ(Edit().Caret(), caret);
    EXPECT_TRUE(Edit().CanUndo());
}

TEST_F(MainWindowTest, EveryRepeatRunsTheCommandAndErrorsStillConsumeTheKey)
{
    int runs = 0;
    // The third run throws. The check on shownErrors then expects that message to be shown once,
    // with the key still consumed.
    Form1->mNew->OnClick = [&](TObject*) {
        if (++runs == 3)
            throw EInvalidOperation("Third time");
    };
    Form1->Memo1->SetTextBuf("kept");
    PressKey({Qt::Key_N, Qt::ControlModifier, KeyN, "\x0e"});
    // The second and third presses are auto-repeats, and each must run the command again.
    PressKey({Qt::Key_N, Qt::ControlModifier, KeyN, "\x0e"}, true);
    PressKey({Qt::Key_N, Qt::ControlModifier, KeyN, "\x0e"}, true);
    EXPECT_EQ(runs, 3);
    EXPECT_EQ(shownErrors, std::vector<std::string>{"Third time"});
    EXPECT_EQ(Form1->Memo1->GetText(), "kept") << "the text area never saw the key";
}

TEST_F(MainWindowTest, ShortcutsOpenTheirDialogsAndDoNothingWhileOneIsOpen)
{
    // The first lambda runs while the dialog is open, and the second is what opens it.
    WithModal<QFileDialog>(
        [](QFileDialog& dialog) {
            EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptSave);
            // The main window is blocked: its shortcuts do nothing now.
            PressKey({Qt::Key_R, Qt::ControlModifier, KeyR, "\x12"});
            dialog.reject();
        },
        [] { PressKey({Qt::Key_S, Qt::ControlModifier, 39 + 0, "\x13"}); });
    EXPECT_EQ(Form1->Memo1->Alignment(), taLeftJustify);
    WithModal<QFileDialog>([](QFileDialog& dialog) { dialog.reject(); },
                           [] { PressKey({Qt::Key_O, Qt::ControlModifier, 32, "\x0f"}); });
}

TEST_F(MainWindowTest, TheMenuShowsItsTreeWithPicturesAndShortcutTexts)
{
    QMenuBar* bar = Form1->MainMenu1->MenuBar();
    ASSERT_EQ(bar->actions().size(), 2);
    EXPECT_EQ(bar->actions()[0]->text(), "Файл");
    EXPECT_EQ(bar->actions()[1]->text(), "Правка");
    // A shortcut's text follows the caption after a tab character.
    const QList<QAction*> file = bar->actions()[0]->menu()->actions();
    ASSERT_EQ(file.size(), 5);
    EXPECT_EQ(file[0]->text(), "Новый\tCtrl+N");
    EXPECT_EQ(file[2]->text(), "Сохранить\tCtrl+S");
    EXPECT_TRUE(file[3]->isSeparator());
    EXPECT_EQ(file[4]->text(), "Выход");
    // The first action under the second heading is the alignment submenu.
    const QList<QAction*> align = bar->actions()[1]->menu()->actions()[0]->menu()->actions();
    ASSERT_EQ(align.size(), 3);
    EXPECT_EQ(align[1]->text(), "По правому краю\tCtrl+R") << "Right before Centre";
    EXPECT_EQ(align[2]->text(), "По центру\tCtrl+C");
    // Separators are skipped, and every other item in File and Alignment must have a picture, be
    // enabled and not be checkable.
    for (QAction* action : file + align) {
        if (action->isSeparator())
            continue;
        EXPECT_FALSE(action->icon().isNull()) << action->text().toStdString();
        EXPECT_TRUE(action->isEnabled());
        EXPECT_FALSE(action->isCheckable());
    }
    EXPECT_TRUE(bar->actions()[1]->menu()->actions()[0]->icon().isNull()) << "the alignment submenu has no picture";
}

namespace {

// The menu that is open now, or null.
QMenu* OpenMenu()
{
    return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

// Types one character into whatever has the keyboard now (an open menu, or
// the text area with Alt held).
void TypeCharacter(const char* character, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // While a menu is open the key goes to it. Otherwise it goes to the text area, where Alt plus
    // a letter opens a heading.
    QWidget* target = OpenMenu() != nullptr ? static_cast<QWidget*>(OpenMenu()) : Form1->Memo1->Handle();
    const QString text = QString::fromUtf8(character);
    // The key code is the upper-case form of the character, and the text keeps the case that was
    // typed.
    QKeyEvent event(QEvent::KeyPress, text.at(0).toUpper().unicode(), modifiers, text);
    QApplication::sendEvent(target, &event);
}

QString MenuTitle(const QMenu* menu)
{
    // "(none)" keeps a failure message readable when no menu is open.
    return menu != nullptr ? menu->title() : QStringLiteral("(none)");
}

} // namespace

TEST_F(MainWindowTest, AltWithALetterOpensTheHeadingAndALetterRunsTheItem)
{
    TypeCharacter("ф", Qt::AltModifier);
    ASSERT_EQ(MenuTitle(OpenMenu()), "Файл");
    WithModal<QFileDialog>(
        [](QFileDialog& dialog) {
            EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptOpen);
            dialog.reject();
        },
        [] { TypeCharacter("о"); });
    EXPECT_EQ(OpenMenu(), nullptr) << "running an item closes the menu";
}

TEST_F(MainWindowTest, SeveralItemsWithTheLetterOnlyMoveTheHighlight)
{
    TypeCharacter("П", Qt::AltModifier);
    ASSERT_EQ(MenuTitle(OpenMenu()), "Правка");
    // Only one item under this heading begins with "в", so this letter opens its submenu.
    TypeCharacter("в");
    ASSERT_EQ(MenuTitle(OpenMenu()), "Выравнивание");
    QStringList highlighted;
    for (int i = 0; i < 3; ++i) {
        // Three items begin with "п". A letter shared by several items moves the highlight instead
        // of running a command.
        TypeCharacter("п");
        ASSERT_NE(OpenMenu(), nullptr);
        // The part after the tab is dropped, so only the captions are compared.
        highlighted << OpenMenu()->activeAction()->text().section(QLatin1Char('\t'), 0, 0);
    }
    // Each press moves the highlight on to the next item that begins with
    // the letter, round the three of them.
    highlighted.sort();
    EXPECT_EQ(highlighted, QStringList({"По левому краю", "По правому краю", "По центру"}));
    EXPECT_EQ(Form1->Memo1->Alignment(), taLeftJustify) << "no command ran";
    TypeCharacter("x");
    EXPECT_EQ(MenuTitle(OpenMenu()), "Выравнивание") << "a letter no item begins with changes nothing";
    // The menu is closed so later tests do not start with a popup open.
    OpenMenu()->close();
}

TEST_F(MainWindowTest, ShortcutTextsStandRightAlignedAtTheEndOfTheirRows)
{
    QMenu* file = Form1->MainMenu1->MenuBar()->actions()[0]->menu();
    file->popup(QPoint(0, 0));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(file));
    const QImage image = file->grab().toImage();
    // The background is sampled midway across, 3 pixels above the centre of the separator row
    // (action 3).
    const QColor background = image.pixel(image.width() / 2, file->actionGeometry(file->actions()[3]).center().y() - 3);
    int rightmost[2] = {-1, -1};
    const int rows[2] = {0, 1}; // "Новый  Ctrl+N" and "Открыть  Ctrl+O"
    for (int row : rows) {
        const QRect rect = file->actionGeometry(file->actions()[row]);
        for (int x = rect.left(); x <= rect.right(); ++x)
            for (int y = rect.top(); y <= rect.bottom(); ++y)
                if (qGray(image.pixel(x, y)) < qGray(background.rgb()) - 80)
                    rightmost[row] = std::max(rightmost[row], x);
        // The last text pixel must lie within 16 pixels of the row's right edge.
        EXPECT_GE(rightmost[row], rect.right() - 16) << "the text reaches the right end of row " << row;
    }
    // The two shortcut texts must end within 1 pixel of each other.
    EXPECT_NEAR(rightmost[0], rightmost[1], 1) << "both shortcut texts end at the same place";
    file->close();
}

// The main window as assistive technology sees it: toolbar buttons as
// named push buttons that can be pressed, menu rows named by caption with
// the shortcut as key binding; and the menu bar reached from the keyboard.

#include "support/main_window_fixture.h"
#include "support/modal.h"
#include "ui/main_menu.h"
#include "ui/memo.h"
#include "ui/speed_button.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAction>
#include <QColorDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>

namespace {

// Records a non-fatal failure when Qt has no accessible interface for the object, but still
// returns the null, so a caller that dereferences the result must assert on it first.
QAccessibleInterface* Accessible(QObject* object)
{
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(object);
    EXPECT_NE(face, nullptr);
    return face;
}

QStringList KeyBindings(QAccessibleInterface* face)
{
    // Only the first action's bindings are read; an item without an action interface, or with no
    // actions, yields an empty list, which never equals an expected binding.
    QAccessibleActionInterface* actions = face->actionInterface();
    if (actions == nullptr || actions->actionNames().isEmpty())
        return {};
    return actions->keyBindingsForAction(actions->actionNames().first());
}

QMenuBar* Bar()
{
    // Reached afresh through the global form on each call, so every test sees the bar of the
    // window its fixture built.
    return Form1->MainMenu1->MenuBar();
}

// The rows of a heading's menu, as a screen reader lists them.
QAccessibleInterface* MenuOf(int heading)
{
    QAccessibleInterface* item = Accessible(Bar())->child(heading);
    // A heading is expected to have exactly one child, its popup menu; any other count gives null,
    // which the callers assert against before use.
    return item != nullptr && item->childCount() == 1 ? item->child(0) : nullptr;
}

void PressKey(QWidget* target, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = {})
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(target, &press);
    // The release of Alt itself carries no modifier, matching the state once Alt is let go; every
    // other key keeps on release the modifiers it was pressed with.
    QKeyEvent release(QEvent::KeyRelease, key, key == Qt::Key_Alt ? Qt::NoModifier : modifiers, text);
    QApplication::sendEvent(target, &release);
}

} // namespace

TEST_F(MainWindowTest, ToolbarButtonsArePushButtonsNamedAfterTheirCommands)
{
    // The accessible name of each button is its command's caption, and the loop checks it together
    // with role, enabled state and the single press action.
    const std::vector<std::pair<TSpeedButton*, QString>> expected{
        {Form1->BtnNew, "Новый"},          {Form1->BtnOpen, "Открыть"},
        {Form1->BtnSave, "Сохранить"},     {Form1->BtnLeft, "По левому краю"},
        {Form1->BtnCenter, "По центру"},   {Form1->BtnRight, "По правому краю"},
        {Form1->BtnColor, "Фоновый цвет"}, {Form1->BtnFont, "Шрифт"},
    };
    for (const auto& [button, name] : expected) {
        QAccessibleInterface* face = Accessible(button->Handle());
        ASSERT_NE(face, nullptr);
        EXPECT_EQ(face->role(), QAccessible::Button) << name.toStdString();
        EXPECT_EQ(face->text(QAccessible::Name), name);
        EXPECT_EQ(face->state().disabled, !button->Enabled()) << name.toStdString();
        // The buttons are still reported as pressable through the action interface below, so
        // keyboard users reach them by assistive technology rather than by Tab.
        EXPECT_FALSE(face->state().focusable) << "the buttons never take the focus";
        ASSERT_NE(face->actionInterface(), nullptr);
        EXPECT_EQ(face->actionInterface()->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
    }
    // At startup the memo is left-aligned, so this is the one disabled button and shows that the
    // reported state follows Enabled.
    EXPECT_TRUE(Accessible(Form1->BtnLeft->Handle())->state().disabled) << "left alignment is the current one";
    EXPECT_TRUE(Form1->BtnNew->Handle()->toolTip().isEmpty()) << "nothing visible changes";
}

TEST_F(MainWindowTest, PressingAToolbarButtonThroughItsActionRunsTheCommand)
{
    QAccessibleActionInterface* center = Accessible(Form1->BtnCenter->Handle())->actionInterface();
    center->doAction(QAccessibleActionInterface::pressAction());
    // doAction only queues the click, so the alignment is unchanged until the event loop runs.
    EXPECT_EQ(Form1->Memo1->Alignment(), taLeftJustify) << "the press waits for the event loop";
    QApplication::processEvents();
    EXPECT_EQ(Form1->Memo1->Alignment(), taCenter);
    EXPECT_TRUE(Accessible(Form1->BtnCenter->Handle())->state().disabled);

    // A greyed button does nothing when pressed.
    Form1->BtnRight->SetEnabled(false);
    // The press goes through the accessible action even though the button is greyed; the unchanged
    // alignment after processing events shows it was dropped.
    Accessible(Form1->BtnRight->Handle())->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QApplication::processEvents();
    EXPECT_EQ(Form1->Memo1->Alignment(), taCenter);

    // A command with a dialog shows it, and the press has returned before.
    bool shown = false;
    // The first lambda runs on the colour dialog once it is modal; shown becomes true only if
    // pressing the button really opened it.
    WithModal<QColorDialog>(
        [&](QColorDialog& dialog) {
            shown = true;
            dialog.reject();
        },
        [] {
            Accessible(Form1->BtnColor->Handle())->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
            QApplication::processEvents();
        });
    EXPECT_TRUE(shown);
}

TEST_F(MainWindowTest, MenuRowsAreNamedByCaptionWithTheShortcutAsKeyBinding)
{
    struct Row {
        // heading indexes the menu bar, and row the popup's children, with separators counted.
        int heading, row;
        QString name;
        QStringList keys;
    };
    // In the File menu, index 3 is the separator checked below, which is why Exit sits at index 4.
    const std::vector<Row> rows{
        {0, 0, "Новый", {"Ctrl+N"}},   {0, 1, "Открыть", {"Ctrl+O"}}, {0, 2, "Сохранить", {"Ctrl+S"}},
        {0, 4, "Выход", {"Alt+В"}},    {1, 0, "Выравнивание", {"Alt+В"}}, {1, 1, "Фоновый цвет", {"Alt+Ф"}},
        {1, 2, "Шрифт", {"Ctrl+F"}},
    };
    for (const Row& row : rows) {
        QAccessibleInterface* menu = MenuOf(row.heading);
        ASSERT_NE(menu, nullptr);
        QAccessibleInterface* item = menu->child(row.row);
        ASSERT_NE(item, nullptr) << row.name.toStdString();
        EXPECT_EQ(item->role(), QAccessible::MenuItem);
        EXPECT_EQ(item->text(QAccessible::Name), row.name);
        EXPECT_EQ(KeyBindings(item), row.keys) << row.name.toStdString();
        // Navigation is checked both ways: the row's index within its menu and the row's parent
        // lead back to the same place.
        EXPECT_EQ(menu->indexOfChild(item), row.row);
        EXPECT_EQ(item->parent()->object(), menu->object());
    }
    EXPECT_EQ(MenuOf(0)->child(3)->role(), QAccessible::Separator);

    QAccessibleInterface* align = MenuOf(1)->child(0);
    ASSERT_EQ(align->childCount(), 1);
    EXPECT_TRUE(align->state().hasPopup);
    // The alignment row's only child is its submenu, and its third row (index 2) is the centre
    // command.
    QAccessibleInterface* center = align->child(0)->child(2);
    EXPECT_EQ(center->text(QAccessible::Name), "По центру");
    EXPECT_EQ(KeyBindings(center), QStringList{"Ctrl+C"});
    EXPECT_EQ(Accessible(Bar())->child(0)->text(QAccessible::Name), "Файл");
    // A heading's key binding is Alt with its letter.
    EXPECT_EQ(KeyBindings(Accessible(Bar())->child(0)), QStringList{"Alt+Ф"});
    EXPECT_EQ(KeyBindings(Accessible(Bar())->child(1)), QStringList{"Alt+П"});

    // Pressing a row runs its command from the event loop.
    center->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QApplication::processEvents();
    EXPECT_EQ(Form1->Memo1->Alignment(), taCenter);
}

TEST_F(MainWindowTest, F10AndAltAloneFocusTheMenuBarAndEscGoesBack)
{
    QWidget* memo = Form1->Memo1->Handle();
    const std::string text = Form1->Memo1->GetText();
    // The loop runs twice: F10 pressed plainly, then Alt pressed alone with the Alt modifier, as
    // the keyboard reports it.
    for (int key : {int(Qt::Key_F10), int(Qt::Key_Alt)}) {
        memo->setFocus();
        ASSERT_TRUE(memo->hasFocus());
        PressKey(memo, key, key == Qt::Key_Alt ? Qt::AltModifier : Qt::NoModifier);
        EXPECT_TRUE(Bar()->hasFocus()) << key;
        ASSERT_NE(Bar()->activeAction(), nullptr) << key;
        EXPECT_EQ(Bar()->activeAction()->text(), "Файл");
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "the heading is highlighted, not opened";
        PressKey(Bar(), Qt::Key_Escape);
        EXPECT_TRUE(memo->hasFocus()) << key;
        // Comparing the text also shows that neither the opening key nor Escape was typed into the
        // memo.
        EXPECT_EQ(Form1->Memo1->GetText(), text) << "no key reached the text";
    }
    // From the focused bar a letter alone opens the heading that begins with it.
    PressKey(memo, Qt::Key_F10);
    PressKey(Bar(), 0x41F, Qt::NoModifier, "п");
    // qobject_cast yields null when no popup is open or the popup is not a QMenu, and the
    // assertion catches both cases.
    auto* open = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->title(), "Правка");
    ASSERT_NE(open->activeAction(), nullptr) << "the heading opens with its first row highlighted";
    EXPECT_EQ(open->activeAction(), open->actions().first());
    // Closed so that the Alt+letter part starts with no popup open.
    open->close();
    // Alt with the letter from the text does the same.
    memo->setFocus();
    // This time the key goes to the memo with the Alt modifier held, not to an already focused
    // bar.
    PressKey(memo, 0x424, Qt::AltModifier, "ф");
    open = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->title(), "Файл");
    ASSERT_NE(open->activeAction(), nullptr);
    EXPECT_EQ(open->activeAction(), open->actions().first());
    open->close();
}

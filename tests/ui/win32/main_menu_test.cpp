// The menu bar as the form describes it: its rows, their texts, pictures and
// submenu, and which item a shortcut key or a chosen command runs.

#include "ui/main_menu.h"
#include "ui/win32/menu_letters.h"
#include "ui/win32/menu_messages.h"
#include "ui/win32/menu_picture.h"
#include "ui/win32/native_menu_item.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One row as SetUp builds it: component name, caption, shortcut and picture name. An empty picture
// name means the row gets no picture.
struct RowPlan {
    const char* name;
    const char* caption;
    TShortCut shortcut;
    const char* bitmap;
};

// The form's menu: two headings, the second with a submenu.
class MainMenuTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The tests read rows by position, so this order matters. In the first heading's submenu,
        // positions 0 to 2 are mNew, mOpen and mSave, 3 is the separator and 4 is mExit. In the
        // second heading's submenu, 0 is mAlign with its own submenu and 1 is mFont.
        TMenuItem* file = Add(&menu.Items(), {"N1", "Файл", 0, ""});
        Add(file, {"mNew", "Новый", scCtrl | 'N', "new"});
        Add(file, {"mOpen", "Открыть", scCtrl | 'O', "open"});
        Add(file, {"mSave", "Сохранить", scCtrl | 'S', "save"});
        // A caption of "-" is expected to become a separator row; the bar test checks position 3
        // for an empty text and MFT_SEPARATOR.
        Add(file, {"N12", "-", 0, ""});
        Add(file, {"mExit", "Выход", 0, "exit"});
        TMenuItem* edit = Add(&menu.Items(), {"N2", "Правка", 0, ""});
        TMenuItem* align = Add(edit, {"mAlign", "Выравнивание", 0, ""});
        Add(align, {"mLeft", "По левому краю", scCtrl | 'L', "left"});
        Add(align, {"mRight", "По правому краю", scCtrl | 'R', "right"});
        Add(align, {"mCenter", "По центру", scCtrl | 'C', "center"});
        // The bar test expects this caption's ampersand to show doubled in the row text and the
        // shortcut to read Shift+Alt+F2 after a tab.
        Add(edit, {"mFont", "Шрифт & цвет", scShift | scAlt | VK_F2, "font"});
    }

    void TearDown() override
    {
        // Only ShowInWindow sets window, so tests that never call it leave it null and destroy
        // nothing. Destroying the top-level window also destroys its EDIT child.
        if (window != nullptr)
            DestroyWindow(window);
    }

    TMenuItem* Add(TMenuItem* parent, const RowPlan& plan)
    {
        // Every item is owned by owner, which is what lets Item find it again by name through
        // FindComponent.
        auto* item = new TMenuItem(&owner);
        item->SetName(plan.name);
        item->SetCaption(plan.caption);
        item->SetShortCut(plan.shortcut);
        // Rows with an empty picture name skip SetBitmap, so the headings, the separator and
        // mAlign carry no picture.
        if (*plan.bitmap != '\0')
            item->SetBitmap(plan.bitmap);
        // The name is copied into the lambda, not kept as the plan's pointer. Each click appends
        // it to clicked, so the tests see which handlers ran and in what order, parents included.
        item->OnClick = [this, name = std::string(plan.name)](TObject*) { clicked.push_back(name); };
        parent->Add(item);
        return item;
    }

    TMenuItem* Item(const char* name) { return static_cast<TMenuItem*>(owner.FindComponent(name)); }

    // A top-level window showing the bar, with one child control in it.
    HWND ShowInWindow()
    {
        // A STATIC class serves as a plain top-level host. Its handle is kept so TearDown can
        // destroy it.
        window = CreateWindowExW(0, L"STATIC", L"", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
        SetMenu(window, menu.MenuBar());
        // The EDIT child is returned so key tests can address a control inside the window as well
        // as the window itself.
        return CreateWindowExW(0, L"EDIT", L"", WS_CHILD, 0, 0, 100, 20, window, nullptr,
                               GetModuleHandleW(nullptr), nullptr);
    }

    TComponent owner{nullptr};
    TMainMenu menu{nullptr};
    HWND window = nullptr;
    std::vector<std::string> clicked;
};

// The text is read into a zeroed 128-character buffer, so a separator, which has no text, comes
// back as an empty string.
std::wstring RowText(HMENU menu, int position)
{
    wchar_t text[128] = {};
    GetMenuStringW(menu, static_cast<UINT>(position), text, 128, MF_BYPOSITION);
    return text;
}

std::vector<std::wstring> RowTexts(HMENU menu)
{
    std::vector<std::wstring> texts;
    for (int i = 0; i < GetMenuItemCount(menu); ++i)
        texts.push_back(RowText(menu, i));
    return texts;
}

MENUITEMINFOW RowInfo(HMENU menu, int position)
{
    MENUITEMINFOW row{};
    row.cbSize = sizeof(row);
    // Only type, picture, submenu, id and item data are asked for, which is all the tests compare.
    row.fMask = MIIM_FTYPE | MIIM_BITMAP | MIIM_SUBMENU | MIIM_ID | MIIM_DATA;
    GetMenuItemInfoW(menu, static_cast<UINT>(position), TRUE, &row);
    return row;
}

// Holds Shift, Ctrl and Alt as asked in this thread's key state, which is
// what a key message's modifiers are read from.
void HoldKeys(bool shift, bool ctrl, bool alt)
{
    BYTE keys[256] = {};
    // 0x80 is the high bit Windows reads as a key being down; every other key is left up.
    keys[VK_SHIFT] = shift ? 0x80 : 0;
    keys[VK_CONTROL] = ctrl ? 0x80 : 0;
    keys[VK_MENU] = alt ? 0x80 : 0;
    SetKeyboardState(keys);
}

MSG KeyDown(HWND target, WPARAM key, UINT message = WM_KEYDOWN)
{
    MSG msg{};
    msg.hwnd = target;
    msg.message = message;
    msg.wParam = key;
    // lParam 1 is a repeat count of one with no other flags. The message is never posted; tests
    // hand it straight to RouteMenuKey.
    msg.lParam = 1;
    return msg;
}

TEST_F(MainMenuTest, BarHoldsTheHeadingsRowsAndShortcutTextsInOrder)
{
    HMENU bar = menu.MenuBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(menu.MenuBar(), bar) << "built once";
    EXPECT_EQ(RowTexts(bar), (std::vector<std::wstring>{L"Файл", L"Правка"}));
    HMENU file = GetSubMenu(bar, 0);
    EXPECT_EQ(RowTexts(file), (std::vector<std::wstring>{L"Новый\tCtrl+N", L"Открыть\tCtrl+O", L"Сохранить\tCtrl+S",
                                                         L"", L"Выход"}));
    EXPECT_TRUE(RowInfo(file, 3).fType & MFT_SEPARATOR);
    HMENU edit = GetSubMenu(bar, 1);
    EXPECT_EQ(RowTexts(edit), (std::vector<std::wstring>{L"Выравнивание", L"Шрифт && цвет\tShift+Alt+F2"}));
    HMENU align = GetSubMenu(edit, 0);
    ASSERT_NE(align, nullptr);
    EXPECT_EQ(RowTexts(align),
              (std::vector<std::wstring>{L"По левому краю\tCtrl+L", L"По правому краю\tCtrl+R", L"По центру\tCtrl+C"}));
}

// The pixels the owner draws for a menu row's picture in a 16 x 16 place
// on white; empty when it draws none.
std::vector<COLORREF> DrawnPicture(HMENU menu, int position)
{
    const MENUITEMINFOW row = RowInfo(menu, position);
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 16, 16);
    ReleaseDC(nullptr, screen);
    const HGDIOBJ old = SelectObject(dc, bitmap);
    const RECT all{0, 0, 16, 16};
    // The white fill means a drawing that leaves pixels untouched still yields 256 white pixels,
    // so two vectors that differ show two different pictures.
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    // The draw record carries the row's own id and item data, which is what distinguishes one
    // row's picture from another. DrawMenuRowPicture is called with no window.
    DRAWITEMSTRUCT draw{};
    draw.CtlType = ODT_MENU;
    draw.itemID = row.wID;
    draw.hDC = dc;
    draw.rcItem = all;
    draw.itemData = row.dwItemData;
    LRESULT result = 0;
    std::vector<COLORREF> pixels;
    // Pixels are read only when the call reports that it handled the message. An empty vector
    // therefore means no picture was drawn, not a blank one.
    if (DrawMenuRowPicture(nullptr, WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&draw), result))
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                pixels.push_back(GetPixel(dc, x, y));
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    return pixels;
}

TEST_F(MainMenuTest, RowsCarryTheirPicturesAndRecords)
{
    HMENU file = GetSubMenu(menu.MenuBar(), 0);
    // The owner draws the pictures, each row its own.
    for (int position : {0, 1, 2, 4}) {
        // Positions 0, 1, 2 and 4 skip the separator at 3.
        EXPECT_EQ(RowInfo(file, position).hbmpItem, HBMMENU_CALLBACK) << position;
        EXPECT_EQ(DrawnPicture(file, position).size(), 256u) << position;
    }
    HMENU bar = menu.MenuBar();
    EXPECT_EQ(RowInfo(GetSubMenu(bar, 1), 0).hbmpItem, nullptr) << "the submenu's row has no picture";
    EXPECT_TRUE(DrawnPicture(GetSubMenu(bar, 1), 0).empty());
    // mNew and mOpen must draw different pictures, which shows each row draws its own rather than
    // a shared one.
    EXPECT_NE(DrawnPicture(file, 0), DrawnPicture(file, 1));

    const NativeMenuItem* save = Item("mSave")->Action();
    ASSERT_NE(save, nullptr);
    // The record points back to the menu holding the row and to that row's command id.
    EXPECT_EQ(save->menu, file);
    EXPECT_EQ(save->id, RowInfo(file, 2).wID);
    const NativeMenuItem* align = Item("mAlign")->Action();
    EXPECT_EQ(align->submenu, GetSubMenu(GetSubMenu(bar, 1), 0));
    // Every command row has an id of its own.
    std::vector<UINT> ids;
    for (const char* name : {"mNew", "mOpen", "mSave", "mExit", "mLeft", "mRight", "mCenter", "mFont"})
        ids.push_back(Item(name)->Action()->id);
    // After sorting, adjacent_find returns end only if no two neighbours are equal, so all eight
    // command ids are distinct.
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end());
}

TEST_F(MainMenuTest, IsShortCutRunsTheMatchingItemAfterItsParents)
{
    EXPECT_TRUE(menu.IsShortCut(scCtrl | 'C'));
    // Ctrl+C belongs to mCenter, two levels down. The handlers of N2 and mAlign run first, then
    // mCenter's.
    EXPECT_EQ(clicked, (std::vector<std::string>{"N2", "mAlign", "mCenter"}));
    clicked.clear();
    EXPECT_TRUE(menu.IsShortCut(scCtrl | 'S'));
    EXPECT_EQ(clicked, (std::vector<std::string>{"N1", "mSave"}));
    clicked.clear();
    // Plain C, an extra Shift, Alt instead of Ctrl, and zero each fail to match any row's shortcut
    // exactly, and none of them runs a handler.
    for (TShortCut other : {TShortCut('C'), TShortCut(scShift | scCtrl | 'C'), TShortCut(scAlt | 'C'), TShortCut(0)})
        EXPECT_FALSE(menu.IsShortCut(other)) << other;
    EXPECT_TRUE(clicked.empty());
}

TEST_F(MainMenuTest, KeyDownForTheWindowOrItsControlsRunsTheShortcut)
{
    HWND control = ShowInWindow();
    // Ctrl is held only in this thread's key state; the message itself carries only the key code.
    HoldKeys(false, true, false);
    MSG forControl = KeyDown(control, 'C');
    // Ctrl+C is also an EDIT's copy key, so this checks that the menu takes it before the control
    // does.
    EXPECT_TRUE(RouteMenuKey(forControl)) << "Ctrl+C is the menu's, never the control's";
    MSG forWindow = KeyDown(window, 'R');
    EXPECT_TRUE(RouteMenuKey(forWindow));
    EXPECT_EQ(clicked, (std::vector<std::string>{"N2", "mAlign", "mCenter", "N2", "mAlign", "mRight"}));
    clicked.clear();

    MSG unmatched = KeyDown(control, 'Q');
    EXPECT_FALSE(RouteMenuKey(unmatched));
    HoldKeys(false, false, false);
    MSG plain = KeyDown(control, 'C');
    EXPECT_FALSE(RouteMenuKey(plain));
    HoldKeys(true, false, true);
    // With Alt held, the key arrives as WM_SYSKEYDOWN, and that message must be routed too.
    MSG system = KeyDown(control, VK_F2, WM_SYSKEYDOWN);
    EXPECT_TRUE(RouteMenuKey(system));
    EXPECT_EQ(clicked, (std::vector<std::string>{"N2", "mFont"}));
    // Resetting the key state keeps held modifiers from leaking into later tests.
    HoldKeys(false, false, false);
}

TEST_F(MainMenuTest, KeysGoElsewhereWhenTheWindowIsBlockedOrHasNoBar)
{
    HWND control = ShowInWindow();
    HoldKeys(false, true, false);
    // With the host disabled, Ctrl+C is refused even though it matches mCenter.
    EnableWindow(window, FALSE);
    MSG blocked = KeyDown(control, 'C');
    EXPECT_FALSE(RouteMenuKey(blocked));
    EnableWindow(window, TRUE);
    HWND stranger = CreateWindowExW(0, L"STATIC", L"", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr,
                                    GetModuleHandleW(nullptr), nullptr);
    MSG elsewhere = KeyDown(stranger, 'C');
    EXPECT_FALSE(RouteMenuKey(elsewhere));
    DestroyWindow(stranger);
    MSG keyUp = KeyDown(control, 'C', WM_KEYUP);
    // A key-up never runs a shortcut, even with Ctrl held.
    EXPECT_FALSE(RouteMenuKey(keyUp));
    HoldKeys(false, false, false);
    EXPECT_TRUE(clicked.empty());
}

TEST_F(MainMenuTest, ChosenCommandRunsItsItemOnly)
{
    ShowInWindow();
    LRESULT result = -1;
    EXPECT_TRUE(RouteMenuCommand(window, WM_COMMAND, Item("mOpen")->Action()->id, 0, result));
    // A handled command sets result to 0.
    EXPECT_EQ(result, 0);
    EXPECT_EQ(clicked, std::vector<std::string>{"mOpen"});
    // A control's notification (a handle in lParam) and an id of no row.
    EXPECT_FALSE(RouteMenuCommand(window, WM_COMMAND, Item("mOpen")->Action()->id, 1, result));
    EXPECT_FALSE(RouteMenuCommand(window, WM_COMMAND, 0xFFF0, 0, result));
    EXPECT_EQ(clicked.size(), 1u);
}

// Captions carry no underlined letter, so a typed character picks the row
// whose caption begins with it, in either case.
TEST_F(MainMenuTest, TypedLetterPicksTheRowThatBeginsWithIt)
{
    HMENU bar = menu.MenuBar();
    HMENU file = GetSubMenu(bar, 0);
    HMENU align = GetSubMenu(GetSubMenu(bar, 1), 0);
    struct Case {
        HMENU menu;
        wchar_t character;
        bool onBar;
        LRESULT answer;
    };
    // Each answer packs a row position in the low word and an MNC code in the high word. Matching
    // ignores case: 'с' picks mSave at 2 and 'В' picks mExit at 4. In align all three captions
    // begin with П, so the answer only selects the first match, position 0, without running it.
    const Case cases[] = {
        {bar, L'п', true, MAKELRESULT(1, MNC_EXECUTE)},
        {bar, L'Ф', true, MAKELRESULT(0, MNC_EXECUTE)},
        {bar, L'x', true, MAKELRESULT(0, MNC_IGNORE)},
        {file, L'с', false, MAKELRESULT(2, MNC_EXECUTE)},
        {file, L'В', false, MAKELRESULT(4, MNC_EXECUTE)},
        {file, L'-', false, MAKELRESULT(0, MNC_IGNORE)}, // the separator is no row to pick
        {align, L'п', false, MAKELRESULT(0, MNC_SELECT)},
        {file, L' ', false, 0},
        {file, L'\x0e', false, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MenuLetterAnswer(c.menu, c.character, c.onBar), c.answer) << static_cast<int>(c.character);
}

// Several rows begin with the letter: each press moves the highlight on.
TEST_F(MainMenuTest, RepeatedLetterMovesAmongSeveralMatches)
{
    HMENU align = GetSubMenu(GetSubMenu(menu.MenuBar(), 1), 0);
    // MFS_HILITE is set on exactly one row, so MenuLetterAnswer can tell which match is current.
    auto highlight = [&](int position) {
        for (int i = 0; i < GetMenuItemCount(align); ++i) {
            MENUITEMINFOW row{};
            row.cbSize = sizeof(row);
            row.fMask = MIIM_STATE;
            row.fState = i == position ? MFS_HILITE : 0;
            SetMenuItemInfoW(align, static_cast<UINT>(i), TRUE, &row);
        }
    };
    highlight(0);
    // With row 0 highlighted, the next row beginning with П is 1, and from 1 it is 2.
    EXPECT_EQ(MenuLetterAnswer(align, L'П', false), MAKELRESULT(1, MNC_SELECT));
    highlight(1);
    EXPECT_EQ(MenuLetterAnswer(align, L'П', false), MAKELRESULT(2, MNC_SELECT));
    highlight(2);
    EXPECT_EQ(MenuLetterAnswer(align, L'П', false), MAKELRESULT(0, MNC_SELECT)) << "wraps to the first";
}

TEST_F(MainMenuTest, LettersAreAnsweredOnlyForWindowsShowingTheBar)
{
    ShowInWindow();
    HMENU file = GetSubMenu(menu.MenuBar(), 0);
    LRESULT result = 0;
    // The high word of wParam says which kind of menu is open. With MF_POPUP, 'н' picks mNew at
    // position 0 and executes it. With MF_SYSMENU, the letter is left to the system.
    EXPECT_TRUE(RouteMenuLetter(window, WM_MENUCHAR, MAKEWPARAM(L'н', MF_POPUP), reinterpret_cast<LPARAM>(file), result));
    EXPECT_EQ(result, MAKELRESULT(0, MNC_EXECUTE));
    EXPECT_FALSE(RouteMenuLetter(window, WM_MENUCHAR, MAKEWPARAM(L'н', MF_SYSMENU), reinterpret_cast<LPARAM>(file), result));
    HWND stranger = CreateWindowExW(0, L"STATIC", L"", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr,
                                    GetModuleHandleW(nullptr), nullptr);
    EXPECT_FALSE(RouteMenuLetter(stranger, WM_MENUCHAR, MAKEWPARAM(L'н', MF_POPUP), reinterpret_cast<LPARAM>(file), result));
    DestroyWindow(stranger);
}

TEST_F(MainMenuTest, DestroyingTheMenuTakesTheBarOffItsWindow)
{
    ShowInWindow();
    {
        // other's bar is put on the window, then other goes out of scope. Its destruction is
        // expected to take that bar off the window, so GetMenu returns null.
        TMainMenu other(nullptr);
        auto* item = new TMenuItem(&owner);
        other.Items().Add(item);
        SetMenu(window, other.MenuBar());
    }
    EXPECT_EQ(GetMenu(window), nullptr);
}

TEST(MenuItem, UnknownPictureIsRefused)
{
    TMenuItem item(nullptr);
    // A picture name that is not known throws and leaves the item's Bitmap empty.
    EXPECT_THROW(item.SetBitmap("nothing"), std::exception);
    EXPECT_TRUE(item.Bitmap().empty());
}

} // namespace

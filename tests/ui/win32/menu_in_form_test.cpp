// The menu bar on a form, driven through the program's own message loop: a
// shortcut key posted to the focused control runs the item and never
// reaches the control, other keys do, and a chosen command runs its item;
// and a form that goes with its menu bar lays out its controls no more.

#include "ui/main_menu.h"
#include "vcl/form.h"
#include "vcl/published.h"
#include "ui/win32/native_menu_item.h"
#include "vcl/win32/message_filters.h"
#include "vcl/win32/window_messages.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

namespace {

class MenuForm : public TForm {
public:
    MenuForm() : TForm(nullptr) {}
    std::string ClassName() const override { return "TMenuTestForm"; }
    const TPublished& Published() const override
    {
        static const TPublished none;
        return none;
    }
};

// A control that counts the key messages it is given.
int keysSeen = 0;

LRESULT CALLBACK CountingProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_KEYDOWN || message == WM_CHAR)
        ++keysSeen;
    return DefWindowProcW(window, message, wParam, lParam);
}

HWND CountingControl(HWND parent)
{
    static const bool registered = [] {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = CountingProcedure;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = L"ListokKeyCounter";
        return RegisterClassW(&windowClass) != 0;
    }();
    EXPECT_TRUE(registered);
    return CreateWindowExW(0, L"ListokKeyCounter", L"", WS_CHILD | WS_VISIBLE, 0, 0, 50, 20, parent, nullptr,
                           GetModuleHandleW(nullptr), nullptr);
}

// Runs the queued messages through the program's loop.
void PumpQueued()
{
    MSG waiting;
    while (PeekMessageW(&waiting, nullptr, 0, 0, PM_NOREMOVE))
        PumpOneMessage();
}

void HoldCtrl(bool held)
{
    BYTE keys[256] = {};
    keys[VK_CONTROL] = held ? 0x80 : 0;
    SetKeyboardState(keys);
}

class MenuInFormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto* menu = new TMainMenu(&form);
        auto* edit = Item(&menu->Items(), "Правка", 0);
        Item(edit, "По центру", scCtrl | 'C');
        Item(edit, "Копия", 0);
        form.SetMenu(menu);
        control = CountingControl(form.Handle());
        keysSeen = 0;
    }

    TMenuItem* Item(TMenuItem* parent, const char* caption, TShortCut shortcut)
    {
        auto* item = new TMenuItem(&form);
        item->SetCaption(caption);
        item->SetShortCut(shortcut);
        item->OnClick = [this, caption](TObject*) { clicked.emplace_back(caption); };
        parent->Add(item);
        return item;
    }

    MenuForm form;
    HWND control = nullptr;
    std::vector<std::string> clicked;
};

TEST_F(MenuInFormTest, CtrlCRunsTheItemAndNeverReachesTheControl)
{
    HoldCtrl(true);
    PostMessageW(control, WM_KEYDOWN, 'C', 1);
    PumpQueued();
    EXPECT_EQ(clicked, (std::vector<std::string>{"Правка", "По центру"}));
    EXPECT_EQ(keysSeen, 0);

    PostMessageW(control, WM_KEYDOWN, 'Q', 1);
    PumpQueued();
    HoldCtrl(false);
    EXPECT_EQ(clicked.size(), 2u);
    EXPECT_GE(keysSeen, 1) << "a key of no shortcut reaches the control";
}

TEST_F(MenuInFormTest, ChosenCommandPostedOrSentRunsItsItem)
{
    auto* copy = static_cast<TMainMenu*>(form.Menu())->Items().Items(0)->Items(1);
    PostMessageW(form.Window(), WM_COMMAND, copy->Action()->id, 0);
    PumpQueued();
    SendMessageW(form.Window(), WM_COMMAND, copy->Action()->id, 0);
    EXPECT_EQ(clicked, (std::vector<std::string>{"Копия", "Копия"}));
}

// A drop-down row with a picture, as the screen shows it: the picture's
// transparent pixels show the row's own background, the menu's colour in a
// plain row and the highlight in the chosen one. The row has no caption, so
// its left part holds the picture alone: the six black lines of the
// left-alignment picture (72 pixels) and the background around them.
struct RowLook {
    int black = 0;
    int other = 0; // neither black nor the row's background
    COLORREF background = 0;
};

struct MenuCapture {
    HWND owner = nullptr;
    HMENU menu = nullptr;
    RowLook plain;
    RowLook chosen;
    int ticks = 0;
};
MenuCapture* capture = nullptr;

RowLook LookOfRow(HWND popup, HMENU menu, HWND owner)
{
    RECT row{};
    // A drop-down's rows are placed by the menu's own window.
    EXPECT_TRUE(GetMenuItemRect(nullptr, menu, 0, &row) || GetMenuItemRect(owner, menu, 0, &row));
    MapWindowPoints(nullptr, popup, reinterpret_cast<POINT*>(&row), 2);
    UpdateWindow(popup);
    RowLook look;
    HDC dc = GetDC(popup);
    // The row's background where nothing is drawn: its right end.
    look.background = GetPixel(dc, row.right - 3, (row.top + row.bottom) / 2);
    for (int y = row.top; y < row.bottom; ++y)
        for (int x = row.left; x < row.left + 48 && x < row.right; ++x) {
            const COLORREF pixel = GetPixel(dc, x, y);
            if (pixel == RGB(0, 0, 0))
                ++look.black;
            else if (pixel != look.background)
                ++look.other;
        }
    ReleaseDC(popup, dc);
    return look;
}

void CALLBACK CaptureOpenMenu(HWND, UINT, UINT_PTR timer, DWORD)
{
    HWND popup = FindWindowW(L"#32768", nullptr);
    if (popup == nullptr || !IsWindowVisible(popup)) {
        if (++capture->ticks > 50) {
            KillTimer(nullptr, timer);
            EndMenu();
        }
        return;
    }
    if (capture->ticks < 1000) {
        capture->plain = LookOfRow(popup, capture->menu, capture->owner);
        capture->ticks = 1000;
        // Down once: the first row is chosen.
        PostMessageW(popup, WM_KEYDOWN, VK_DOWN, 0);
        return;
    }
    capture->chosen = LookOfRow(popup, capture->menu, capture->owner);
    KillTimer(nullptr, timer);
    EndMenu();
}

TEST(MenuPicture, TransparentPixelsShowTheRowsBackgroundPlainAndChosen)
{
    MenuForm form;
    auto* menu = new TMainMenu(&form);
    auto* heading = new TMenuItem(&form);
    heading->SetCaption("Правка");
    menu->Items().Add(heading);
    auto* item = new TMenuItem(&form);
    item->SetBitmap("left");
    heading->Add(item);
    form.SetMenu(menu);
    ShowWindow(form.Window(), SW_SHOWNOACTIVATE);

    MenuCapture seen;
    seen.owner = form.Window();
    seen.menu = GetSubMenu(GetMenu(form.Window()), 0);
    capture = &seen;
    SetTimer(nullptr, 0, 100, CaptureOpenMenu);
    TrackPopupMenu(seen.menu, TPM_LEFTALIGN | TPM_TOPALIGN, 100, 100, 0, form.Window(), nullptr);
    capture = nullptr;

    ASSERT_GE(seen.ticks, 1000) << "the drop-down did not open";
    EXPECT_NE(seen.plain.background, seen.chosen.background) << "the chosen row looks as a plain one";
    for (const RowLook* look : {&seen.plain, &seen.chosen}) {
        const bool chosen = look == &seen.chosen;
        EXPECT_NE(look->background, RGB(0, 0, 0)) << "chosen " << chosen;
        EXPECT_EQ(look->black, 72) << "chosen " << chosen;
        EXPECT_EQ(look->other, 0) << "chosen " << chosen;
    }
}

// A control that counts the sizes it is given.
int sizesSeen = 0;

LRESULT CALLBACK SizeCountingProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_SIZE)
        ++sizesSeen;
    return DefWindowProcW(window, message, wParam, lParam);
}

class TSizeCounter : public TWinControl {
public:
    explicit TSizeCounter(TComponent* owner) : TWinControl(owner, Create()) {}

private:
    static HWND Create()
    {
        static const bool registered = [] {
            WNDCLASSW windowClass{};
            windowClass.lpfnWndProc = SizeCountingProcedure;
            windowClass.hInstance = GetModuleHandleW(nullptr);
            windowClass.lpszClassName = L"ListokSizeCounter";
            return RegisterClassW(&windowClass) != 0;
        }();
        EXPECT_TRUE(registered);
        return CreateWindowExW(0, L"ListokSizeCounter", L"", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, ParkingWindow(),
                               nullptr, GetModuleHandleW(nullptr), nullptr);
    }
};

// The menu bar goes before the controls made ahead of it, and the client
// area grows by its height. A control filling it is not given that new
// size: the text area would wrap its whole text anew, for nothing (a minute
// or two with one long line under Wine, after the window had closed).
TEST(MenuFormDestruction, TheControlsAreNotLaidOutAgainWhenTheMenuBarGoes)
{
    auto* form = new MenuForm;
    form->SetBounds(10, 10, 400, 300);
    form->Window();
    auto* fill = new TSizeCounter(form);
    fill->SetParent(form);
    fill->SetAlign(alClient);
    auto* menu = new TMainMenu(form);
    auto* heading = new TMenuItem(form);
    heading->SetCaption("Файл");
    menu->Items().Add(heading);
    form->SetMenu(menu);
    const int heightWithMenu = fill->Height();
    ASSERT_GT(heightWithMenu, 0);
    ASSERT_NE(GetMenu(form->Window()), nullptr);
    sizesSeen = 0;
    delete form;
    EXPECT_EQ(sizesSeen, 0);
}

} // namespace

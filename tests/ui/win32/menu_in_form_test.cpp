// The menu bar on a form, driven through the program's own message loop: a
// shortcut key posted to the focused control runs the item and never
// reaches the control, other keys do, and a chosen command runs its item.

#include "ui/main_menu.h"
#include "vcl/form.h"
#include "vcl/published.h"
#include "ui/win32/native_menu_item.h"
#include "vcl/win32/message_filters.h"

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

} // namespace

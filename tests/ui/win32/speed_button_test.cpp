// A toolbar button under the mouse: which presses show it pressed, which
// clicks run its handler, and the panel that holds the buttons.

#include "ui/menu_item.h"
#include "ui/panel.h"
#include "ui/speed_button.h"

#include <gtest/gtest.h>

#include <windows.h>

namespace {

LPARAM At(int x, int y)
{
    return MAKELPARAM(x, y);
}

// One visible window holds the tests' controls: making and destroying a
// top-level window is slow under Wine. It goes with the test program.
HWND Host()
{
    static const HWND host = [] {
        HWND window = CreateWindowExW(0, L"STATIC", L"", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, 0, 200, 100,
                                      nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        ShowWindow(window, SW_SHOWNOACTIVATE);
        return window;
    }();
    return host;
}

class SpeedButtonTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetParent(button.Handle(), Host());
        button.SetBounds(10, 10, 22, 22);
        button.SetGlyph("left");
        button.OnClick = [this](TObject* sender) {
            EXPECT_EQ(sender, &button);
            ++clicks;
        };
    }

    void Send(UINT message, int x, int y, WPARAM keys = 0) { SendMessageW(button.Handle(), message, keys, At(x, y)); }

    TSpeedButton button{nullptr};
    int clicks = 0;
};

TEST_F(SpeedButtonTest, LeftClickInsideRunsTheHandler)
{
    Send(WM_LBUTTONDOWN, 5, 5, MK_LBUTTON);
    EXPECT_TRUE(button.IsPressed());
    EXPECT_EQ(clicks, 0) << "a press alone is no click";
    Send(WM_LBUTTONUP, 6, 6);
    EXPECT_FALSE(button.IsPressed());
    EXPECT_EQ(clicks, 1);
    // The second press of a double click is a click of its own.
    Send(WM_LBUTTONDOWN, 5, 5, MK_LBUTTON);
    Send(WM_LBUTTONUP, 5, 5);
    EXPECT_EQ(clicks, 2);
}

TEST_F(SpeedButtonTest, DraggedOutTheButtonLooksRaisedAndReleaseThereClicksNothing)
{
    Send(WM_LBUTTONDOWN, 5, 5, MK_LBUTTON);
    Send(WM_MOUSEMOVE, 40, 5, MK_LBUTTON);
    EXPECT_FALSE(button.IsPressed());
    Send(WM_MOUSEMOVE, 10, 10, MK_LBUTTON);
    EXPECT_TRUE(button.IsPressed()) << "back over the button it is pressed again";
    Send(WM_MOUSEMOVE, -3, 5, MK_LBUTTON);
    Send(WM_LBUTTONUP, -3, 5);
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(button.IsPressed());
}

TEST_F(SpeedButtonTest, OtherButtonsNeitherPressNorClick)
{
    for (UINT message : {WM_RBUTTONDOWN, WM_RBUTTONUP, WM_MBUTTONDOWN, WM_MBUTTONUP}) {
        Send(message, 5, 5);
        EXPECT_FALSE(button.IsPressed()) << message;
    }
    Send(WM_LBUTTONUP, 5, 5);
    EXPECT_EQ(clicks, 0) << "a release without a press is no click";
}

TEST_F(SpeedButtonTest, DisablingDropsThePressAndBlocksTheClick)
{
    Send(WM_LBUTTONDOWN, 5, 5, MK_LBUTTON);
    button.SetEnabled(false);
    EXPECT_FALSE(button.IsPressed());
    EXPECT_FALSE(button.IsUnderPointer());
    EXPECT_NE(GetCapture(), button.Handle());
    Send(WM_LBUTTONUP, 5, 5);
    EXPECT_EQ(clicks, 0);
    button.SetEnabled(true);
    Send(WM_LBUTTONDOWN, 5, 5, MK_LBUTTON);
    Send(WM_LBUTTONUP, 5, 5);
    EXPECT_EQ(clicks, 1);
}

TEST_F(SpeedButtonTest, PointerOverRaisesTheButtonUntilItLeaves)
{
    EXPECT_FALSE(button.IsUnderPointer());
    Send(WM_MOUSEMOVE, 3, 3);
    EXPECT_TRUE(button.IsUnderPointer());
    SendMessageW(button.Handle(), WM_MOUSELEAVE, 0, 0);
    EXPECT_FALSE(button.IsUnderPointer());
}

TEST_F(SpeedButtonTest, ClickingNeverTakesTheFocus)
{
    SetFocus(Host());
    Send(WM_LBUTTONDOWN, 5, 5, MK_LBUTTON);
    Send(WM_LBUTTONUP, 5, 5);
    EXPECT_NE(GetFocus(), button.Handle());
}

// What reaches the screen: the olive pixel of the floppy disk at (2, 2) of
// the picture lands at (5, 5), one pixel on while pressed; the magenta
// background shows the face colour.
TEST_F(SpeedButtonTest, PaintsThePictureInItsColours)
{
    button.SetGlyph("save");
    auto shownAt = [this](int x, int y) {
        RedrawWindow(button.Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        HDC dc = GetDC(button.Handle());
        const COLORREF colour = GetPixel(dc, x, y);
        ReleaseDC(button.Handle(), dc);
        return colour;
    };
    const COLORREF olive = RGB(0x84, 0x82, 0x00);
    EXPECT_EQ(shownAt(5, 5), olive);
    EXPECT_EQ(shownAt(3, 3), GetSysColor(COLOR_BTNFACE));
    Send(WM_LBUTTONDOWN, 5, 5, MK_LBUTTON);
    EXPECT_EQ(shownAt(6, 6), olive);
    EXPECT_EQ(shownAt(0, 0), GetSysColor(COLOR_BTNSHADOW));
    Send(WM_LBUTTONUP, 5, 5);
}

TEST_F(SpeedButtonTest, UnknownGlyphIsRefusedAndTheOldOneKept)
{
    EXPECT_THROW(button.SetGlyph("nothing"), std::exception);
    EXPECT_EQ(button.Glyph(), "left");
}

// A screen reader reads the window's text: the caption of the menu item
// that runs the same handler.
TEST(SpeedButtonName, IsTheMenuItemOfTheSameHandler)
{
    TComponent form(nullptr);
    auto* other = new TMenuItem(&form);
    other->SetCaption("Новый");
    other->OnClickName = "BtnNewClick";
    auto* centre = new TMenuItem(&form);
    centre->SetCaption("По центру");
    centre->OnClickName = "BtnCenterClick";
    auto* button = new TSpeedButton(&form);
    button->OnClickName = "BtnCenterClick";
    button->Loaded();
    wchar_t text[64] = {};
    GetWindowTextW(button->Handle(), text, 64);
    EXPECT_STREQ(text, L"По центру");
}

TEST(Panel, PaintsItsFaceInsideARaisedBevel)
{
    TPanel panel(nullptr);
    SetParent(panel.Handle(), Host());
    panel.SetBounds(0, 40, 120, 23);
    RedrawWindow(panel.Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    HDC dc = GetDC(panel.Handle());
    EXPECT_EQ(GetPixel(dc, 0, 0), GetSysColor(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(GetPixel(dc, 60, 0), GetSysColor(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(GetPixel(dc, 0, 11), GetSysColor(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(GetPixel(dc, 60, 22), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(GetPixel(dc, 119, 11), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(GetPixel(dc, 60, 11), GetSysColor(COLOR_BTNFACE));
    ReleaseDC(panel.Handle(), dc);
}

// The flat buttons fill nothing: the panel's white top row and left column
// run on under a button at the panel's corner, in every state whose edge
// leaves them alone, and the face shows under the rest.
TEST(Panel, ShowsThroughItsFlatButtons)
{
    TPanel panel(nullptr);
    SetParent(panel.Handle(), Host());
    panel.SetBounds(0, 40, 120, 23);
    TSpeedButton button(&panel);
    button.SetParent(&panel);
    button.SetBounds(0, 0, 22, 22);
    button.SetGlyph("new");
    auto shownAt = [&](int x, int y) {
        RedrawWindow(panel.Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        HDC dc = GetDC(button.Handle());
        const COLORREF colour = GetPixel(dc, x, y);
        ReleaseDC(button.Handle(), dc);
        return colour;
    };
    const COLORREF highlight = GetSysColor(COLOR_BTNHIGHLIGHT);
    for (bool enabled : {true, false}) {
        button.SetEnabled(enabled);
        EXPECT_EQ(shownAt(11, 0), highlight) << "enabled " << enabled;
        EXPECT_EQ(shownAt(0, 11), highlight) << "enabled " << enabled;
        EXPECT_EQ(shownAt(11, 1), GetSysColor(COLOR_BTNFACE)) << "enabled " << enabled;
    }
}

TEST(Panel, TakesNoFocusAndHoldsItsButtons)
{
    TPanel panel(nullptr);
    TSpeedButton button(&panel);
    button.SetParent(&panel);
    EXPECT_EQ(GetParent(button.Handle()), panel.ClientWidget());
    EXPECT_EQ(panel.ControlCount(), 1);
    EXPECT_FALSE(GetWindowLongW(panel.Handle(), GWL_STYLE) & WS_TABSTOP);
    EXPECT_FALSE(GetWindowLongW(button.Handle(), GWL_STYLE) & WS_TABSTOP);
}

} // namespace

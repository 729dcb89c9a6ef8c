// How the Windows text area is made and shown: the EDIT's settings, the
// field made anew for a new alignment, the background and text colours the
// EDIT is painted in, and its font.
#include "ui/win32/memo_window.h"

namespace {

using MemoAppearance = MemoWindow;

TEST_F(MemoAppearance, EditHasTheTextAreaSettings)
{
    const LONG_PTR style = EditStyle();
    for (const LONG_PTR wanted : {ES_MULTILINE, ES_WANTRETURN, ES_AUTOVSCROLL, WS_VSCROLL, WS_TABSTOP})
        EXPECT_EQ(style & wanted, wanted) << std::hex << wanted;
    // Word wrap: no horizontal scrolling of any kind.
    EXPECT_EQ(style & (ES_AUTOHSCROLL | WS_HSCROLL), 0);
    EXPECT_NE(GetWindowLongPtrW(Edit(), GWL_EXSTYLE) & WS_EX_CLIENTEDGE, 0);
    // Made as an ANSI window, it holds the code page's bytes (MemoText and
    // AnsiInput check them). Whether its procedure then takes ANSI messages
    // is the system's choice: Wine's EDIT of the common controls 6, which
    // the program's manifest asks for, takes Unicode ones whatever it is
    // made with.
    // It fills the control.
    RECT host{};
    RECT edit{};
    GetClientRect(memo.Handle(), &host);
    GetWindowRect(Edit(), &edit);
    EXPECT_EQ(edit.right - edit.left, host.right);
    EXPECT_EQ(edit.bottom - edit.top, host.bottom);
}

TEST_F(MemoAppearance, TabIsTypedOnlyWithWantTabs)
{
    MSG tab{Edit(), WM_KEYDOWN, VK_TAB, 0, 0, {0, 0}};
    const auto code = [&] { return SendMessageW(Edit(), WM_GETDLGCODE, VK_TAB, reinterpret_cast<LPARAM>(&tab)); };
    EXPECT_NE(code() & (DLGC_WANTTAB | DLGC_WANTALLKEYS), 0);
    memo.SetWantTabs(false);
    EXPECT_EQ(code() & (DLGC_WANTTAB | DLGC_WANTALLKEYS | DLGC_WANTMESSAGE), 0);
}

// A new alignment makes the EDIT anew; text, font, colours, focus and the
// settings stay, and the new field starts with the caret at the start.
TEST_F(MemoAppearance, AlignmentMakesTheFieldAnew)
{
    const struct {
        TAlignment alignment;
        LONG_PTR style;
    } cases[] = {{taCenter, ES_CENTER}, {taRightJustify, ES_RIGHT}, {taLeftJustify, ES_LEFT}};
    const std::string text = "\xcf\xf0\xe8\xe2\xe5\xf2\r\n\tline two\r\n";
    memo.SetText(std::string(text));
    TFont font;
    font.Name = "Courier New";
    font.Height = -17;
    memo.SetFont(font);
    memo.SetColor(clYellow);
    memo.SetFocus();
    ASSERT_TRUE(memo.HasFocus());
    const HWND control = memo.Handle();
    for (const auto& c : cases) {
        // Typed just before: the edit is part of the text that stays.
        SendMessageA(Edit(), EM_SETSEL, 3, 6);
        Type("abc");
        const HWND before = Edit();
        memo.SetAlignment(c.alignment);
        EXPECT_NE(Edit(), before);
        EXPECT_FALSE(IsWindow(before));
        EXPECT_EQ(memo.Handle(), control);
        EXPECT_EQ(EditStyle() & (ES_CENTER | ES_RIGHT), c.style);
        EXPECT_EQ(EditStyle() & WS_VSCROLL, WS_VSCROLL);
        EXPECT_EQ(memo.GetText().size(), text.size());
        EXPECT_EQ(memo.GetText().substr(3, 3), "abc");
        EXPECT_EQ(Selection(), std::make_pair(DWORD{0}, DWORD{0}));
        EXPECT_FALSE(SendMessageA(Edit(), EM_CANUNDO, 0, 0));
        EXPECT_TRUE(memo.HasFocus());
        EXPECT_GE(static_cast<std::size_t>(SendMessageA(Edit(), EM_GETLIMITTEXT, 0, 0)), MemoCapacity - 1);
        LOGFONTW shown{};
        GetObjectW(reinterpret_cast<HFONT>(SendMessageW(Edit(), WM_GETFONT, 0, 0)), sizeof shown, &shown);
        EXPECT_EQ(shown.lfHeight, -17);
        EXPECT_STREQ(shown.lfFaceName, L"Courier New");
    }
}

TEST_F(MemoAppearance, SameAlignmentLeavesTheFieldAlone)
{
    memo.SetText("some text");
    SendMessageA(Edit(), EM_SETSEL, 2, 4);
    const HWND before = Edit();
    memo.SetAlignment(taLeftJustify);
    EXPECT_EQ(Edit(), before);
    EXPECT_EQ(Selection(), std::make_pair(DWORD{2}, DWORD{4}));
}

TEST_F(MemoAppearance, FocusStaysAwayWhenTheFieldHadNone)
{
    SetFocus(frame_);
    ASSERT_FALSE(memo.HasFocus());
    memo.SetAlignment(taCenter);
    EXPECT_FALSE(memo.HasFocus());
}

// What the EDIT is told to paint with: the background in the memo's
// colour (a system colour as the desktop has it now), the text in the
// font's colour.
TEST_F(MemoAppearance, PaintsInTheMemoAndFontColours)
{
    const struct {
        TColor background;
        TColor text;
        COLORREF backgroundShown;
        COLORREF textShown;
    } cases[] = {
        {clWindow, clWindowText, GetSysColor(COLOR_WINDOW), GetSysColor(COLOR_WINDOWTEXT)},
        {clRed, clBlue, RGB(255, 0, 0), RGB(0, 0, 255)},
        {0x123456, clBtnFace, RGB(0x56, 0x34, 0x12), GetSysColor(COLOR_BTNFACE)},
    };
    const HDC dc = CreateCompatibleDC(nullptr);
    for (const auto& c : cases) {
        memo.SetColor(c.background);
        TFont font = memo.Font();
        font.Color = c.text;
        memo.SetFont(font);
        for (const bool rebuilt : {false, true}) {
            if (rebuilt)
                memo.SetAlignment(memo.Alignment() == taCenter ? taLeftJustify : taCenter);
            const auto brush = reinterpret_cast<HBRUSH>(
                SendMessageW(memo.Handle(), WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(dc),
                             reinterpret_cast<LPARAM>(Edit())));
            LOGBRUSH painted{};
            ASSERT_NE(GetObjectW(brush, sizeof painted, &painted), 0);
            EXPECT_EQ(painted.lbColor, c.backgroundShown) << std::hex << c.background;
            EXPECT_EQ(GetBkColor(dc), c.backgroundShown);
            EXPECT_EQ(GetTextColor(dc), c.textShown) << std::hex << c.text;
        }
    }
    DeleteDC(dc);
}

TEST_F(MemoAppearance, FontReachesTheEdit)
{
    TFont font;
    font.Name = "Times New Roman";
    font.Height = -24;
    font.Style = fsBold | fsItalic;
    memo.SetFont(font);
    LOGFONTW shown{};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(Edit(), WM_GETFONT, 0, 0)), sizeof shown, &shown);
    EXPECT_STREQ(shown.lfFaceName, L"Times New Roman");
    EXPECT_EQ(shown.lfHeight, -24);
    EXPECT_EQ(shown.lfWeight, FW_BOLD);
    EXPECT_TRUE(shown.lfItalic);
}

} // namespace

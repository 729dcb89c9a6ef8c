// While a common dialog is up it belongs to the active window and the
// program's windows take no input; afterwards they do again, the window
// that was active is active again and the focus is back where it was.
#include "ui/color_dialog.h"
#include "ui/file_dialogs.h"
#include "ui/font_dialog.h"

#include "ui/win32/dialog_driver.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <functional>

namespace {

// A visible top-level window of the predefined STATIC class, so no class needs registering. The
// windows are placed at x 50 and 400, side by side. A failed creation is recorded, but the null
// handle is still returned.
HWND Window(const wchar_t* title, int left)
{
    HWND window = CreateWindowExW(0, L"STATIC", title, WS_OVERLAPPEDWINDOW | WS_VISIBLE, left, 50, 300, 200, nullptr,
                                  nullptr, GetModuleHandleW(nullptr), nullptr);
    EXPECT_NE(window, nullptr);
    return window;
}

TEST(DialogModality, TheProgramsWindowsWaitAndGetActivationAndFocusBack)
{
    HWND main = Window(L"main", 50);
    HWND other = Window(L"other", 400);
    // The edit inside main gives the focus a known place to come back to.
    HWND text = CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE, 10, 10, 200, 24, main, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
    TOpenDialog open(nullptr);
    TSaveDialog save(nullptr);
    TColorDialog color(nullptr);
    TFontDialog font(nullptr);
    const struct {
        const char* dialog;
        std::function<bool()> execute;
    } cases[] = {
        {"open", [&] { return open.Execute(); }},
        {"save", [&] { return save.Execute(); }},
        {"colour", [&] { return color.Execute(); }},
        {"font", [&] { return font.Execute(); }},
    };
    for (const auto& c : cases) {
        // Each case starts with main active and the edit focused, whatever the previous dialog
        // left behind.
        SetActiveWindow(main);
        SetFocus(text);
        bool mainEnabled = true;
        bool otherEnabled = true;
        HWND owner = nullptr;
        // The lambda runs on the driver's thread while the dialog is open. It records the state
        // before Press closes the dialog, so the values are set by the time execute returns.
        DialogDriver user([&](HWND dialog) {
            mainEnabled = IsWindowEnabled(main);
            otherEnabled = IsWindowEnabled(other);
            owner = GetWindow(dialog, GW_OWNER);
            Press(dialog, IDCANCEL);
        });
        // The result of Execute is ignored. Only the state of the windows around it is checked.
        c.execute();
        ASSERT_TRUE(user.Acted()) << c.dialog;
        EXPECT_EQ(owner, main) << c.dialog;
        EXPECT_FALSE(mainEnabled) << c.dialog;
        EXPECT_FALSE(otherEnabled) << c.dialog;
        EXPECT_TRUE(IsWindowEnabled(main)) << c.dialog;
        EXPECT_TRUE(IsWindowEnabled(other)) << c.dialog;
        EXPECT_EQ(GetActiveWindow(), main) << c.dialog;
        EXPECT_EQ(GetFocus(), text) << c.dialog;
    }
    // The edit is destroyed along with main, its parent.
    DestroyWindow(other);
    DestroyWindow(main);
}

} // namespace

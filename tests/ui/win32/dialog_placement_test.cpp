// Each common dialog appears centred across its monitor and one third of
// the free height down, whichever dialog it is.
#include "ui/color_dialog.h"
#include "ui/file_dialogs.h"
#include "ui/font_dialog.h"
#include "ui/win32/dialog_placement.h"

#include "ui/win32/dialog_driver.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <functional>

namespace {

TEST(DialogPlacement, EveryDialogIsCentredAcrossAndOneThirdDown)
{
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
        RECT frame{};
        RECT area{};
        // The frame and the monitor's full rectangle (rcMonitor, not the work area) are read while
        // the dialog is open. The expected origin is computed from these same sizes, so the test
        // holds on any monitor.
        DialogDriver user([&](HWND dialog) {
            GetWindowRect(dialog, &frame);
            MONITORINFO monitor{};
            monitor.cbSize = sizeof monitor;
            GetMonitorInfoW(MonitorFromWindow(dialog, MONITOR_DEFAULTTONEAREST), &monitor);
            area = monitor.rcMonitor;
            Press(dialog, IDCANCEL);
        });
        // Cancel is pressed, so Execute must return false.
        EXPECT_FALSE(c.execute()) << c.dialog;
        ASSERT_TRUE(user.Acted()) << c.dialog;
        // Width and height come from right minus left and bottom minus top. For example, a
        // 1024x768 monitor at 0,0 and a 400x300 dialog give 312,156.
        const DialogOrigin expected = PlacedOrigin(area.left, area.top, area.right - area.left,
                                                   area.bottom - area.top, frame.right - frame.left,
                                                   frame.bottom - frame.top);
        EXPECT_EQ(frame.left, expected.left) << c.dialog;
        EXPECT_EQ(frame.top, expected.top) << c.dialog;
    }
}

} // namespace

// A long operation on Windows as the user meets it: quiet when short, a
// progress window over a blocked main window when long, the work's error
// handed back, and a close or quit request met meanwhile carried out after.
#include "ui/long_operation.h"
#include "vcl/application.h"

#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>

namespace {

using namespace std::chrono_literals;

const wchar_t ProgressClass[] = L"ListokProgressWindow";

std::atomic<int> closeRequests{0};

// The main window's stand-in: it counts the close requests it carries out.
LRESULT CALLBACK CountingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CLOSE) {
        ++closeRequests;
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

class LongOperationTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = CountingProc;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = L"ListokTestMainWindow";
        RegisterClassW(&windowClass);
        main_ = CreateWindowExW(0, L"ListokTestMainWindow", L"Main", WS_OVERLAPPEDWINDOW, 50, 50, 400, 300,
                                nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        ShowWindow(main_, SW_SHOW);
    }
    static void TearDownTestSuite() { DestroyWindow(main_); }

    LongOperationTest()
    {
        application_.SetTitle("Листок");
        closeRequests = 0;
        SetActiveWindow(main_);
    }

    // The progress window on the screen now, or null.
    static HWND ProgressWindow()
    {
        const HWND window = FindWindowW(ProgressClass, nullptr);
        return window != nullptr && IsWindowVisible(window) ? window : nullptr;
    }
    // Hands on the queued messages for `time`.
    static void PumpFor(std::chrono::milliseconds time)
    {
        const auto end = std::chrono::steady_clock::now() + time;
        MSG message;
        while (std::chrono::steady_clock::now() < end) {
            while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
                DispatchMessageW(&message);
            std::this_thread::sleep_for(5ms);
        }
    }

    static inline HWND main_ = nullptr;
    TApplication application_;
};

TEST_F(LongOperationTest, ShortWorkShowsNothing)
{
    bool shown = true;
    int result = 0;
    {
        LongOperation operation("Открытие файла", "C:\\short.txt");
        operation.RunAside([&] {
            std::this_thread::sleep_for(50ms);
            result = 42;
            shown = ProgressWindow() != nullptr;
        });
        EXPECT_TRUE(IsWindowEnabled(main_));
    }
    EXPECT_EQ(result, 42);
    EXPECT_FALSE(shown);
}

TEST_F(LongOperationTest, WorkErrorIsThrownToTheCaller)
{
    LongOperation operation("Сохранение файла", "C:\\error.txt");
    try {
        operation.RunAside([] { throw std::runtime_error("Cannot create file \"C:\\error.txt\"."); });
        FAIL() << "no error";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "Cannot create file \"C:\\error.txt\".");
    }
}

// After the quiet quarter second a window says what is done to which file,
// in the program's name, and the main window takes no input until the end.
TEST_F(LongOperationTest, LongWorkShowsProgressOverABlockedWindow)
{
    HWND seen = nullptr;
    bool mainEnabled = true;
    wchar_t title[64] = L"";
    wchar_t label[256] = L"";
    {
        LongOperation operation("Открытие файла", "C:\\long.txt");
        operation.RunAside([&] {
            std::this_thread::sleep_for(600ms);
            seen = ProgressWindow();
            mainEnabled = IsWindowEnabled(main_);
            InternalGetWindowText(seen, title, 64);
            InternalGetWindowText(FindWindowExW(seen, nullptr, L"STATIC", nullptr), label, 256);
        });
    }
    ASSERT_NE(seen, nullptr);
    EXPECT_FALSE(mainEnabled);
    EXPECT_STREQ(title, L"Листок");
    EXPECT_STREQ(label, L"Открытие файла\nC:\\long.txt");
    EXPECT_FALSE(IsWindow(seen));
    EXPECT_TRUE(IsWindowEnabled(main_));
}

TEST_F(LongOperationTest, AdvanceShowsTheShareDone)
{
    LongOperation operation("Открытие файла", "C:\\parts.txt");
    operation.Advance(0.1);
    EXPECT_EQ(ProgressWindow(), nullptr);
    // A step that cannot report shows the window at once.
    operation.Advance(-1);
    ASSERT_NE(ProgressWindow(), nullptr);
    operation.Advance(0.5);
    const HWND bar = FindWindowExW(ProgressWindow(), nullptr, PROGRESS_CLASSW, nullptr);
    EXPECT_EQ(SendMessageW(bar, PBM_GETPOS, 0, 0), 500);
}

// A close request, posted or sent (the task bar sends one), waits for the
// work and is carried out once the main window takes input again.
TEST_F(LongOperationTest, CloseRequestWaitsForTheWork)
{
    int closedDuringWork = -1;
    {
        LongOperation operation("Сохранение файла", "C:\\close.txt");
        operation.RunAside([&] {
            std::this_thread::sleep_for(400ms);
            PostMessageW(main_, WM_CLOSE, 0, 0);
            SendMessageW(main_, WM_CLOSE, 0, 0);
            std::this_thread::sleep_for(100ms);
            closedDuringWork = closeRequests;
        });
    }
    EXPECT_EQ(closedDuringWork, 0);
    PumpFor(500ms);
    EXPECT_EQ(closeRequests, 1);
}

TEST_F(LongOperationTest, QuitRequestIsKeptForTheMainLoop)
{
    const DWORD thread = GetCurrentThreadId();
    {
        LongOperation operation("Открытие файла", "C:\\quit.txt");
        operation.RunAside([&] {
            std::this_thread::sleep_for(400ms);
            PostThreadMessageW(thread, WM_QUIT, 3, 0);
            std::this_thread::sleep_for(100ms);
        });
    }
    MSG message;
    ASSERT_TRUE(PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(message.wParam, 3u);
}

} // namespace

// The application title and the error boxes, on Windows: paths with either
// separator, names in any script, and the box as the system shows it (needs
// an X display for Wine's windows).

#include "app/error_text.h"
#include "app/win32/application_title.h"
#include "app/win32/error_box.h"
#include "vcl/application.h"
#include "vcl/exceptions.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <thread>

TEST(ApplicationTitle, IsTheExecutablesNameUpToItsFirstFullStopInLowerCase)
{
    const struct {
        const char* path;
        const char* title;
    } cases[] = {
        {"C:\\Program Files\\Listok\\LISTOK.EXE", "Listok"},
        {"C:\\Work\\TextTool.exe", "Texttool"},
        {"D:/x/my.editor.exe", "my"},
        {"\\\\server\\share\\ЛИСТОК.exe", "Листок"},
        {"C:\\u\\éCRIT", "écrit"},
        {"C:\\u\\.hidden", ""},
        {"Name", "Name"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ApplicationTitleFromPath(c.path), c.title) << c.path;
}

TEST(ApplicationTitle, ComesFromTheRunningExecutable)
{
    EXPECT_EQ(ApplicationTitleFromPath(ExecutablePath()), "app_tests");
    EXPECT_NE(ExecutablePath().find(":\\"), std::string::npos) << ExecutablePath();
}

TEST(ErrorText, TheBoxesSayWhatFailedWithAFullStop)
{
    EXPECT_EQ(ErrorBoxText("Stream write error"), "Stream write error.");
    EXPECT_EQ(ErrorBoxText("Done."), "Done.");
    EXPECT_EQ(ErrorBoxText("(x)"), "(x)");
    EXPECT_EQ(ErrorBoxText(""), "");
    const std::exception_ptr error = std::make_exception_ptr(EFormError("Resource TFORM1 not found"));
    EXPECT_EQ(ErrorMessage(error), "Resource TFORM1 not found");
    const std::string text = StartupFailureText(error, "listok.exe");
    EXPECT_EQ(text.rfind("Exception EFormError in module listok.exe at ", 0), 0u) << text;
    EXPECT_NE(text.find(".\r\nResource TFORM1 not found.\r\n"), std::string::npos) << text;
}

namespace {

struct ShownBox {
    std::wstring title;
    std::wstring text;
    bool stopIcon = false;
};

BOOL CALLBACK NoteStopIcon(HWND child, LPARAM found)
{
    const auto icon = reinterpret_cast<HICON>(SendMessageW(child, STM_GETICON, 0, 0));
    if ((GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON && icon == LoadIconW(nullptr, MAKEINTRESOURCEW(32513)))
        *reinterpret_cast<bool*>(found) = true;
    return TRUE;
}

// True when one of the box's pictures is the system's stop icon (IDI_HAND).
bool ShowsStopIcon(HWND box)
{
    bool found = false;
    EnumChildWindows(box, NoteStopIcon, reinterpret_cast<LPARAM>(&found));
    return found;
}

// Notes what a shown message box says and presses its OK button.
BOOL CALLBACK AnswerBox(HWND window, LPARAM data)
{
    wchar_t className[16] = {};
    GetClassNameW(window, className, 16);
    if (std::wstring(className) != L"#32770" || !IsWindowVisible(window))
        return TRUE;
    auto* box = reinterpret_cast<ShownBox*>(data);
    wchar_t text[256] = {};
    GetWindowTextW(window, text, 256);
    box->title = text;
    GetDlgItemTextW(window, 0xFFFF, text, 256);
    box->text = text;
    box->stopIcon = ShowsStopIcon(window);
    PostMessageW(window, WM_COMMAND, IDOK, 0);
    return FALSE;
}

// Waits on another thread for the box the given thread shows, notes what it
// says and presses its OK button.
ShownBox AnswerBoxOf(DWORD thread)
{
    ShownBox shown;
    for (int attempt = 0; attempt < 500 && shown.title.empty(); ++attempt) {
        Sleep(20);
        EnumThreadWindows(thread, AnswerBox, reinterpret_cast<LPARAM>(&shown));
    }
    return shown;
}

} // namespace

TEST(ErrorBox, ShowsTheMessageWithAFullStopUnderTheApplicationTitle)
{
    TApplication application;
    application.SetTitle("Листок");
    ShownBox shown;
    std::thread answer([&, thread = GetCurrentThreadId()] { shown = AnswerBoxOf(thread); });
    ShowErrorBox(std::make_exception_ptr(EInvalidOperation("Cannot open file C:\\a.txt")));
    answer.join();
    EXPECT_EQ(shown.title, L"Листок");
    EXPECT_EQ(shown.text, L"Cannot open file C:\\a.txt.");
    EXPECT_TRUE(shown.stopIcon);
}

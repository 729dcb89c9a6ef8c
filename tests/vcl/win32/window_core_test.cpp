// The Win32 component core: a form's two windows, its place and caption, the
// layout of aligned controls, the close road, the message filters and the
// GDI conversions. Needs an X display for Wine's windows.

#include "vcl/application.h"
#include "vcl/class_registry.h"
#include "vcl/exceptions.h"
#include "vcl/form.h"
#include "vcl/form_builder.h"
#include "vcl/win32/application_window.h"
#include "vcl/win32/gdi_bridge.h"
#include "vcl/win32/message_filters.h"
#include "vcl/win32/window_messages.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Exercises the Win32 component core through a test form and a plain child control: a form
// definition yields a frame window of the form's own class with a client window inside it, aligned
// children stack in creation order, focus and fonts pass between form and control, and the
// application's close road and hidden application window are driven by real Win32 messages.
// TTestForm registers itself on first construction so that definitions and resources can name it,
// and TTestBox starts under the parking window until SetParent moves it onto a form. The helpers
// read rectangles and titles straight from Win32, so each check compares against what the system
// reports. The WindowCore fixture builds the application first and then a form with the
// application as its owner, which the tests never delete themselves.
class TTestForm : public TForm {
public:
    explicit TTestForm(TComponent* owner) : TForm(owner)
    {
        // The lambda runs only on the first construction, through the function-local static's
        // one-time initialisation, so later forms do not register the class again.
        static const bool registered = [] {
            ClassRegistry().Register<TTestForm>("TTestForm", "TForm");
            return true;
        }();
        (void)registered;
    }
    // The definition test expects the frame's window class to be named TTestForm, the same name
    // given at registration.
    std::string ClassName() const override { return "TTestForm"; }
    const TPublished& Published() const override
    {
        // One default-constructed table is shared by every instance and returned by reference, so
        // it outlives any single form.
        static const TPublished published;
        return published;
    }
};

// A plain child control: a static window that can take the focus or not.
class TTestBox : public TWinControl {
public:
    // With no form to sit on yet, the window starts as a 10 by 10 child of the parking window;
    // WS_TABSTOP is set only when tabStop is true, and that decides whether FirstFocusableControl
    // can choose it.
    TTestBox(TComponent* owner, bool tabStop)
        : TWinControl(owner, CreateWindowExW(0, L"STATIC", L"", WS_CHILD | (tabStop ? WS_TABSTOP : 0), 0, 0, 10,
                                             10, ParkingWindow(), nullptr, nullptr, nullptr))
    {
    }
};

RECT WindowRect(HWND window)
{
    // A zeroed rectangle comes back if GetWindowRect fails; on success the values are screen
    // coordinates of the outer bounds.
    RECT rect{};
    GetWindowRect(window, &rect);
    return rect;
}

// A child's rectangle in its parent's client coordinates.
RECT ChildRect(HWND child)
{
    RECT rect = WindowRect(child);
    // The RECT is treated as two POINTs, left-top and right-bottom, and both are mapped from
    // screen coordinates to the parent's client coordinates.
    MapWindowPoints(HWND_DESKTOP, GetParent(child), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

std::wstring WindowText(HWND window)
{
    // The zeroed buffer gives an empty string when the window has no text; titles longer than 255
    // characters are cut.
    wchar_t text[256] = {};
    GetWindowTextW(window, text, 256);
    return text;
}

class WindowCore : public ::testing::Test {
protected:
    // The application is declared first, so it is constructed before the form that takes it as
    // owner.
    std::unique_ptr<TApplication> application = std::make_unique<TApplication>();
    TTestForm* form = new TTestForm(application.get());
};

} // namespace

TEST_F(WindowCore, DefinitionPlacesTheFrameOfTheFormsOwnClassAtItsOuterBounds)
{
    BuildForm(*form, "object Form1: TTestForm\n  Left = 197\n  Top = 173\n  Width = 696\n  Height = 480\n"
                     "  Caption = 'Новый документ'\nend\n");
    const HWND frame = form->Window();
    ASSERT_NE(frame, nullptr);
    wchar_t className[64] = {};
    GetClassNameW(frame, className, 64);
    EXPECT_STREQ(className, L"TTestForm");
    // Handle() is the client window, and it is a child of the frame returned by Window().
    EXPECT_EQ(GetParent(form->Handle()), frame);
    EXPECT_EQ(WindowText(frame), L"Новый документ");
    const RECT outer = WindowRect(frame);
    EXPECT_EQ(outer.left, 197);
    EXPECT_EQ(outer.top, 173);
    EXPECT_EQ(outer.right - outer.left, 696);
    EXPECT_EQ(outer.bottom - outer.top, 480);
    // The client window fills the frame's client area.
    RECT frameClient{}, client{};
    GetClientRect(frame, &frameClient);
    GetClientRect(form->Handle(), &client);
    // Only right and bottom are compared, because a client rectangle always starts at 0,0.
    EXPECT_EQ(client.right, frameClient.right);
    EXPECT_EQ(client.bottom, frameClient.bottom);
}

TEST_F(WindowCore, AlignedControlsFollowTheClientAreaInCreationOrder)
{
    form->SetBounds(10, 10, 400, 300);
    auto* fill = new TTestBox(form, true);
    auto* bar = new TTestBox(form, false);
    auto* second = new TTestBox(form, false);
    for (TTestBox* box : {fill, bar, second})
        box->SetParent(form);
    fill->SetAlign(alClient);
    bar->SetHeight(23);
    bar->SetAlign(alTop);
    second->SetHeight(5);
    second->SetAlign(alTop);
    // The frame is resized through Win32 rather than through the form, so the layout must follow a
    // size change made outside the form's own setters.
    SetWindowPos(form->Window(), nullptr, 0, 0, 500, 350, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    RECT client{};
    GetClientRect(form->Handle(), &client);
    const RECT barRect = ChildRect(bar->Handle());
    const RECT secondRect = ChildRect(second->Handle());
    const RECT fillRect = ChildRect(fill->Handle());
    // Worked numbers: bar spans 0 to 23, second spans 23 to 28 (23 + 5), and fill takes 28 down to
    // the client's bottom, even though fill was aligned first.
    EXPECT_EQ(barRect.top, 0);
    EXPECT_EQ(barRect.right - barRect.left, client.right);
    EXPECT_EQ(barRect.bottom, 23);
    EXPECT_EQ(secondRect.top, 23);
    EXPECT_EQ(secondRect.bottom, 28);
    EXPECT_EQ(fillRect.top, 28);
    EXPECT_EQ(fillRect.bottom, client.bottom);
    EXPECT_EQ(fill->Width(), client.right);
    // Only fill was made with a tab stop, so it is the first focusable control, and once disabled
    // none is left.
    EXPECT_EQ(form->FirstFocusableControl(), fill);
    fill->SetEnabled(false);
    EXPECT_FALSE(IsWindowEnabled(fill->Handle()));
    EXPECT_EQ(form->FirstFocusableControl(), nullptr);
}

TEST_F(WindowCore, AControlMadeOfSeveralWindowsTakesTheFocusThroughItsInnerOne)
{
    auto* toolbar = new TTestBox(form, false);
    auto* compound = new TTestBox(form, false);
    toolbar->SetParent(form);
    compound->SetParent(form);
    toolbar->TabOrder = 0;
    compound->TabOrder = 1;
    // Neither box has a tab stop, so nothing is focusable until the inner EDIT with WS_TABSTOP
    // appears inside compound.
    EXPECT_EQ(form->FirstFocusableControl(), nullptr);
    const HWND inner = CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, 0, 10, 10,
                                       compound->Handle(), nullptr, nullptr, nullptr);
    EXPECT_EQ(form->FirstFocusableControl(), compound);
    EnableWindow(inner, FALSE);
    EXPECT_EQ(form->FirstFocusableControl(), nullptr);
}

TEST_F(WindowCore, ControlsTakeTheFormsFontUntilGivenTheirOwn)
{
    auto* box = new TTestBox(form, false);
    box->SetParent(form);
    TFont font;
    font.Name = "Arial";
    font.Height = -20;
    form->SetFont(font);
    EXPECT_EQ(box->Font().Height, -20);
    LOGFONTW given{};
    // The font is read back from the window itself via WM_GETFONT, so this checks what was
    // actually handed to Win32, not only the control's property.
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(box->Handle(), WM_GETFONT, 0, 0)), sizeof given, &given);
    EXPECT_EQ(given.lfHeight, -20);
    EXPECT_STREQ(given.lfFaceName, L"Arial");
    font.Height = -9;
    box->SetFont(font);
    font.Height = -30;
    form->SetFont(font);
    // Once the box has its own font (-9), a later form font (-30) no longer reaches it.
    EXPECT_EQ(box->Font().Height, -9);
}

TEST(Application, TheCloseRoadEndsTheLoopOnceFiltersHaveSeenTheMessage)
{
    TApplication application;
    std::string handled;
    // The handler records the exception's text so the test can see that an error thrown in a
    // window procedure reached it.
    application.SetExceptionHandler([&](std::exception_ptr error) {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            handled = e.what();
        }
    });
    TTestForm* form = nullptr;
    application.CreateForm(form); // Read from the definition compiled into this test.
    ASSERT_EQ(application.MainForm(), form);
    EXPECT_EQ(form->Caption(), "Test form");
    // This is a private message number; closeRequest + 1 is used for the handler that throws.
    const UINT closeRequest = WM_APP + 5;
    bool filtered = false;
    // Returning true consumes the message; the filter starts the close itself through
    // CloseMainWindow.
    AddMessageFilter([&](MSG& message) {
        if (message.message != closeRequest)
            return false;
        filtered = true;
        CloseMainWindow();
        return true;
    });
    // An error in a frame's message goes to the error box, not through Windows.
    AddFormMessageHandler([&](HWND, UINT message, WPARAM, LPARAM, LRESULT&) -> bool {
        if (message == closeRequest + 1)
            throw EInvalidOperation("Handler failed");
        return false;
    });
    // SendMessageW dispatches synchronously, so the handler has run and the error has been handled
    // before the check below, without any message loop.
    SendMessageW(form->Window(), closeRequest + 1, 0, 0);
    EXPECT_EQ(handled, "Handler failed");
    // The message is posted before Run, so the loop finds it, the filter closes the main window,
    // and Run returns.
    PostMessageW(form->Window(), closeRequest, 0, 0);
    application.Run();
    EXPECT_TRUE(filtered);
    EXPECT_TRUE(application.Terminated());
    EXPECT_FALSE(IsWindowVisible(form->Window()));
}

struct TitleSearch {
    std::wstring title;
    std::vector<HWND> found;
};

BOOL CALLBACK CollectTitled(HWND window, LPARAM context)
{
    // The context is the TitleSearch address passed to EnumWindows; returning TRUE keeps the
    // enumeration going over every top-level window.
    auto& search = *reinterpret_cast<TitleSearch*>(context);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    // Only this process's windows count, so another program's window with the same title cannot
    // match.
    if (process == GetCurrentProcessId() && WindowText(window) == search.title)
        search.found.push_back(window);
    return TRUE;
}

// The top-level windows of this process that carry `title`.
std::vector<HWND> TopLevelWindowsTitled(const std::wstring& title)
{
    TitleSearch search{title, {}};
    EnumWindows(CollectTitled, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// One hidden application window, titled with the application title, owns
// the main window and carries the task-bar entry (a window that is owned
// has none); minimising, restoring and closing go through it.
TEST(ApplicationWindow, OwnsTheMainWindowAndTakesItsMinimiseRestoreAndClose)
{
    {
        TApplication application;
        application.SetTitle("Texttool");
        CreateApplicationWindow(application.Title()); // as the application object does
        TTestForm* form = nullptr;
        application.CreateForm(form);
        form->ShowAs(wsNormal);
        const HWND frame = form->Window();
        const std::vector<HWND> titled = TopLevelWindowsTitled(L"Texttool");
        // Exactly one top-level window carries the application title; the frame is titled "Test
        // form", so this one is the entry.
        ASSERT_EQ(titled.size(), 1u);
        const HWND entry = titled[0];
        EXPECT_EQ(GetWindow(frame, GW_OWNER), entry);
        EXPECT_EQ(GetWindow(entry, GW_OWNER), nullptr);
        EXPECT_EQ(GetAncestor(frame, GA_PARENT), GetDesktopWindow());
        // Without WS_EX_APPWINDOW the owned frame gets no task-bar entry of its own.
        EXPECT_EQ(GetWindowLongPtrW(frame, GWL_EXSTYLE) & WS_EX_APPWINDOW, 0);
        EXPECT_EQ(WindowText(frame), L"Test form");
        // Shown for its task-bar entry's sake, yet of no size.
        EXPECT_TRUE(IsWindowVisible(entry));
        const RECT entryRect = WindowRect(entry);
        EXPECT_EQ(entryRect.right - entryRect.left, 0);

        // Minimising the frame hides it and minimises the entry instead.
        SendMessageW(frame, WM_SYSCOMMAND, SC_MINIMIZE, 0);
        EXPECT_FALSE(IsWindowVisible(frame));
        EXPECT_TRUE(IsIconic(entry));
        SendMessageW(entry, WM_SYSCOMMAND, SC_RESTORE, 0);
        EXPECT_TRUE(IsWindowVisible(frame));
        EXPECT_FALSE(IsIconic(frame));
        EXPECT_FALSE(IsIconic(entry));

        // Started minimised: only the entry; restored, the window in its
        // normal state.
        ShowWindow(frame, SW_HIDE);
        form->ShowMinimizedInactive();
        EXPECT_FALSE(IsWindowVisible(frame));
        EXPECT_TRUE(IsIconic(entry));
        SendMessageW(entry, WM_SYSCOMMAND, SC_RESTORE, 0);
        EXPECT_TRUE(IsWindowVisible(frame));
        EXPECT_EQ(form->WindowState, wsNormal);

        // Closing the entry takes the close road.
        PostMessageW(entry, WM_CLOSE, 0, 0);
        application.Run();
        EXPECT_TRUE(application.Terminated());
    }
    // This runs after the block, once the application object has been destroyed, and afterwards no
    // window with the title may remain.
    DestroyApplicationWindow();
    EXPECT_TRUE(TopLevelWindowsTitled(L"Texttool").empty());
}

TEST(FormResource, ADefinitionIsReadFromTheProgramsResources)
{
    // rfind with position 0 returns 0 only when the text starts with the given definition header.
    EXPECT_EQ(LoadFormResource("TTESTFORM").rfind("object TestForm: TTestForm", 0), 0u);
}

TEST(FormResource, AMissingDefinitionIsAFormError)
{
    try {
        LoadFormResource("TNOSUCHFORM");
        FAIL() << "no error";
    } catch (const EFormError& e) {
        EXPECT_STREQ(e.what(), "Resource TNOSUCHFORM not found");
    }
}

TEST(GdiBridge, ColoursAndFontsBecomeTheirGdiValues)
{
    EXPECT_EQ(ToColorRef(clBtnFace), GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(ToColorRef(clWindowText), GetSysColor(COLOR_WINDOWTEXT));
    // A plain RGB value passes through unchanged, while system colour constants become the current
    // GetSysColor values.
    EXPECT_EQ(ToColorRef(static_cast<TColor>(0x00123456)), 0x123456u);
    EXPECT_EQ(ColorToRGB(clBtnFace), static_cast<TColor>(GetSysColor(COLOR_BTNFACE)));
    TFont font;
    font.Name = "Courier New";
    font.Height = 15;
    font.Style = fsBold | fsItalic | fsStrikeOut;
    font.Charset = 204;
    font.Pitch = fpFixed;
    const LOGFONTW log = ToLogFont(font);
    EXPECT_EQ(log.lfHeight, 15);
    EXPECT_EQ(log.lfWeight, FW_BOLD);
    EXPECT_TRUE(log.lfItalic);
    EXPECT_FALSE(log.lfUnderline);
    EXPECT_TRUE(log.lfStrikeOut);
    EXPECT_EQ(log.lfCharSet, 204);
    // The mask keeps the two pitch bits of lfPitchAndFamily, leaving out the family bits above
    // them.
    EXPECT_EQ(log.lfPitchAndFamily & 3, FIXED_PITCH);
    EXPECT_STREQ(log.lfFaceName, L"Courier New");
    font.Name = std::string(40, 'x') ;
    // lfFaceName holds 32 wide characters including the terminator, so a 40-character name is cut
    // to 31.
    EXPECT_EQ(std::wstring(ToLogFont(font).lfFaceName), std::wstring(31, L'x'));
}

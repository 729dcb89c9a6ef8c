// The run step: the show request, the event loop and the close road, in
// the test's own process.

#include "editor/form1.h"
#include "ui/speed_button.h"
#include "vcl/application.h"
#include "vcl/exceptions.h"

#include <gtest/gtest.h>

#include <QMainWindow>
#include <QPointer>
#include <QTimer>

namespace {

// Runs the real event loop with the main window made from its definition;
// `whileRunning` runs from inside the loop and must end it.
void RunWith(int showRequest, const std::function<void()>& whileRunning)
{
    TApplication application;
    // The show request has to be set before CreateForm and Run.
    application.SetShowRequest(showRequest);
    application.CreateForm(Form1);
    // A zero-delay timer fires only once Run has started the loop, so whileRunning sees the shown
    // window.
    QTimer::singleShot(0, whileRunning);
    application.Run();
    EXPECT_TRUE(application.Terminated());
}

} // namespace

TEST(Run, ShowsTheMainWindowAsTheShowRequestAsks)
{
    const struct {
        int request;
        Qt::WindowStates state;
        bool visible;
    } cases[] = {
        {SW_SHOWDEFAULT, Qt::WindowNoState, true},
        {SW_SHOWMAXIMIZED, Qt::WindowMaximized, true},
        {SW_SHOWMINNOACTIVE, Qt::WindowMinimized, true},
    };
    for (const auto& c : cases) {
        RunWith(c.request, [&] {
            EXPECT_EQ(Form1->Window()->windowState(), c.state) << c.request;
            EXPECT_EQ(Form1->Window()->isVisible(), c.visible);
            CloseMainWindow();
        });
        // Form1 still points at the finished run's form, so it is set to null before the next case
        // creates one.
        Form1 = nullptr;
    }
}

TEST(Run, AWindowCloseRequestEndsTheLoopAndEveryComponentGoes)
{
    // QPointer turns null when the window is destroyed, so it can still be checked after RunWith
    // has ended.
    QPointer<QMainWindow> window;
    RunWith(SW_SHOWDEFAULT, [&] {
        window = Form1->Window();
        window->close();
    });
    EXPECT_TRUE(window.isNull()) << "the window is destroyed with the application object";
    Form1 = nullptr;
}

TEST(Run, AnErrorInAnEventHandlerGoesToTheErrorBoxAndTheLoopGoesOn)
{
    TApplication application;
    std::vector<std::string> shown;
    application.SetExceptionHandler([&](std::exception_ptr error) {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            shown.push_back(e.what());
        }
    });
    application.CreateForm(Form1);
    // The timers at 0, 10 and 20 ms order the steps: the throwing event, a click that must still
    // be handled, then the close.
    QTimer::singleShot(0, [] { CallEvent([](TObject*) { throw EWriteError("Stream write error"); }, nullptr); });
    QTimer::singleShot(10, [] { Form1->BtnCenterClick(nullptr); });
    QTimer::singleShot(20, [] { CloseMainWindow(); });
    application.Run();
    EXPECT_EQ(shown, std::vector<std::string>{"Stream write error"});
    // The button turns disabled only if the click ran, which shows the loop went on after the
    // error.
    EXPECT_FALSE(Form1->BtnCenter->Enabled());
    Form1 = nullptr;
}

// Long work behind a modal progress window: nothing shows for short work,
// the window shows, advances and blocks the main window for long work,
// errors come back to the command, and a close request kept meanwhile waits
// for the work and for the error box after it.

#include "ui/blocked_close_requests.h"
#include "ui/long_operation.h"
#include "vcl/exceptions.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QProgressBar>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <thread>

namespace {

using namespace std::chrono_literals;

class LongOperationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.resize(320, 240);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    QWidget window;
};

// What a timer that fires while the work runs sees of the modal window.
struct Observation {
    bool fired = false;
    QWidget* modal = nullptr;
    bool visible = false;
    bool applicationModal = false;
    int barMaximum = -1;
    int barValue = -1;
};

// The timer goes with `context`: one that has not fired when the test ends
// must not write into the next test.
void ObserveSoon(Observation& seen, QObject& context)
{
    QTimer::singleShot(0, &context, [&] {
        seen.fired = true;
        seen.modal = QApplication::activeModalWidget();
        if (seen.modal == nullptr)
            return;
        seen.visible = seen.modal->isVisible();
        seen.applicationModal = seen.modal->windowModality() == Qt::ApplicationModal;
        if (auto* bar = seen.modal->findChild<QProgressBar*>()) {
            seen.barMaximum = bar->maximum();
            seen.barValue = bar->value();
        }
    });
}

} // namespace

TEST_F(LongOperationTest, ShortWorkShowsNoWindowAndRunsNoEvents)
{
    Observation seen;
    {
        LongOperation operation("Открытие файла", "/tmp/a.txt");
        ObserveSoon(seen, window);
        operation.RunAside([] { std::this_thread::sleep_for(20ms); });
        operation.Advance(0.5);
        operation.Advance(1);
    }
    EXPECT_FALSE(seen.fired) << "events ran in the middle of a short command";
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(LongOperationTest, LongWorkShowsAModalWindowThatAdvancesAndGoesAway)
{
    Observation aside, advanced;
    {
        LongOperation operation("Сохранение файла", "/tmp/a.txt");
        ObserveSoon(aside, window);
        operation.RunAside([] { std::this_thread::sleep_for(400ms); });
        ASSERT_TRUE(aside.fired) << "the windows did not get to paint";
        ObserveSoon(advanced, window);
        operation.Advance(0.5);
    }
    ASSERT_NE(aside.modal, nullptr);
    EXPECT_TRUE(aside.visible);
    EXPECT_TRUE(aside.applicationModal) << "the main window must not take commands meanwhile";
    EXPECT_EQ(aside.barMaximum, 0) << "work aside shows motion, not a share";
    ASSERT_TRUE(advanced.fired);
    EXPECT_EQ(advanced.modal, aside.modal);
    EXPECT_EQ(advanced.barValue * 2, advanced.barMaximum);
    EXPECT_NE(QApplication::activeModalWidget(), aside.modal);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(LongOperationTest, TheWindowCannotBeClosedOrCancelled)
{
    bool stillShown = false;
    {
        LongOperation operation("Открытие файла", "/tmp/a.txt");
        // Well past the quarter of a second after which the window shows,
        // so that a loaded machine's late wake-up still finds it shown.
        operation.RunAside([] { std::this_thread::sleep_for(700ms); });
        QWidget* modal = QApplication::activeModalWidget();
        ASSERT_NE(modal, nullptr);
        QTest::keyClick(modal, Qt::Key_Escape);
        modal->close();
        stillShown = modal->isVisible();
    }
    EXPECT_TRUE(stillShown);
}

TEST_F(LongOperationTest, AnErrorOfTheWorkAsideReachesTheCommand)
{
    LongOperation operation("Сохранение файла", "/tmp/a.txt");
    EXPECT_THROW(operation.RunAside([] {
        std::this_thread::sleep_for(300ms);
        throw EWriteError("No space left on device");
    }),
                 EWriteError);
}

TEST_F(LongOperationTest, AStepThatCannotReportShowsTheWindowBeforeItStarts)
{
    LongOperation operation("Открытие файла", "/tmp/a.txt");
    operation.Advance(0.5);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "too early for a window";
    operation.Advance(-1);
    QWidget* modal = QApplication::activeModalWidget();
    ASSERT_NE(modal, nullptr);
    EXPECT_TRUE(modal->isVisible());
    auto* bar = modal->findChild<QProgressBar*>();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->maximum(), 0) << "the step shows motion, not a share";
}

TEST_F(LongOperationTest, AKeptCloseRequestWaitsForTheWorkAndForAnErrorBoxAfterIt)
{
    bool openDuringWork = false;
    {
        LongOperation operation("Сохранение файла", "/tmp/a.txt");
        // Runs once the progress window is up, as the window manager's request would.
        QTimer::singleShot(0, &window, [&] { CloseOnceUnblocked(window); });
        operation.RunAside([] { std::this_thread::sleep_for(400ms); });
        openDuringWork = window.isVisible();
    }
    bool openWithTheBox = false;
    QDialog errorBox(&window);
    errorBox.setWindowModality(Qt::ApplicationModal);
    QTimer::singleShot(200, &errorBox, [&] {
        openWithTheBox = window.isVisible();
        errorBox.accept();
    });
    errorBox.exec();
    EXPECT_TRUE(openDuringWork) << "the window closed while the work went on";
    EXPECT_TRUE(openWithTheBox) << "the error box was not read first";
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window.isVisible(); }, 2000)) << "the request was lost";
}

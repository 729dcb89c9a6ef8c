// LongOperation's window on the Qt back end: a modal progress dialog, and
// the event loop run by hand while the work goes on.

#include "ui/long_operation.h"

#include "ui/blocked_close_requests.h"
#include "ui/qt/modal_scope.h"
#include "ui/qt/progress_window.h"
#include "vcl/qt/qt_bridge.h"

#include <QApplication>
#include <QWindow>

namespace {

// How long the window may take to reach the screen.
constexpr std::chrono::milliseconds ExposeWait{300};

} // namespace

LongOperation::LongOperation(std::string what, std::string fileName)
    : what_(std::move(what)), fileName_(std::move(fileName)), start_(std::chrono::steady_clock::now())
{
}

// The window goes before the scope that gives the focus back (the members'
// order in the class).
LongOperation::~LongOperation() = default;

void LongOperation::OpenWindow(bool waitUntilShown)
{
    scope_ = std::make_unique<ModalScope>();
    closeRequests_ = std::make_unique<BlockedCloseRequests>();
    window_ = std::make_unique<ProgressWindow>(ToQString(what_), ToQString(fileName_), scope_->Owner());
    window_->show();
    // Asked to be the active window: a window manager that prevents focus
    // stealing would otherwise leave it inactive for seconds, and a screen
    // reader hears of a window when it becomes active.
    window_->activateWindow();
    // Before a step that cannot let it paint, the window is on the screen
    // and active first (or a moment has passed trying), so that it has been
    // painted and announced.
    const auto deadline = std::chrono::steady_clock::now() + ExposeWait;
    const auto shown = [&] { return window_->windowHandle()->isExposed() && window_->isActiveWindow(); };
    while (waitUntilShown && !shown() && std::chrono::steady_clock::now() < deadline)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
}

void LongOperation::ShowProgressAndPump()
{
    window_->ShowProgress(busy_ ? -1 : done_);
    // The modal window keeps input away from the main window.
    QApplication::processEvents();
}

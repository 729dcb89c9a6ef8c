#include "ui/long_operation.h"

#include "ui/qt/blocked_close_requests.h"
#include "ui/qt/modal_scope.h"
#include "ui/qt/progress_window.h"
#include "vcl/qt/qt_bridge.h"

#include <QApplication>
#include <QWindow>

#include <future>

namespace {

// Work that ends sooner than this shows no window at all.
constexpr std::chrono::milliseconds QuietTime{250};
// How often the windows get to paint while work runs aside.
constexpr std::chrono::milliseconds PaintInterval{15};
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

void LongOperation::Advance(double done)
{
    busy_ = done < 0;
    if (!busy_)
        done_ = done;
    Pump(busy_);
}

void LongOperation::RunAside(const std::function<void()>& work)
{
    busy_ = true;
    std::future<void> result = std::async(std::launch::async, work);
    while (result.wait_for(PaintInterval) != std::future_status::ready)
        Pump();
    busy_ = false;
    result.get();
}

void LongOperation::Pump(bool showNow)
{
    // Until then nothing runs: keys and clicks wait for the end of the work,
    // and a short Open or Save looks like any other command.
    if (!window_) {
        if (!showNow && std::chrono::steady_clock::now() - start_ < QuietTime)
            return;
        scope_ = std::make_unique<ModalScope>();
        closeRequests_ = std::make_unique<BlockedCloseRequests>();
        window_ = std::make_unique<ProgressWindow>(ToQString(what_), ToQString(fileName_), scope_->Owner());
        window_->show();
        // Before a step that cannot let it paint, the window is on the
        // screen first (or a moment has passed trying).
        const auto deadline = std::chrono::steady_clock::now() + ExposeWait;
        while (showNow && !window_->windowHandle()->isExposed() && std::chrono::steady_clock::now() < deadline)
            QApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    window_->ShowProgress(busy_ ? -1 : done_);
    // The modal window keeps input away from the main window.
    QApplication::processEvents();
}

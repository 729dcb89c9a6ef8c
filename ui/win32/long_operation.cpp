// LongOperation on Windows: the work runs on another thread while this one
// keeps handing on the windows' messages behind a small modal window.

#include "ui/long_operation.h"

#include "vcl/application.h"
#include "ui/win32/blocked_close_requests.h"
#include "ui/win32/modal_scope.h"
#include "ui/win32/progress_window.h"

#include <future>

namespace {

// Work that ends sooner than this shows no window at all.
constexpr std::chrono::milliseconds QuietTime{250};
// How often the windows get to paint while work runs aside.
constexpr std::chrono::milliseconds PaintInterval{15};

} // namespace

LongOperation::LongOperation(std::string what, std::string fileName)
    : what_(std::move(what)), fileName_(std::move(fileName)), start_(std::chrono::steady_clock::now())
{
}

// The other windows take input again before the progress window goes, so
// that the activation returns to them; the scope then hands the focus back.
LongOperation::~LongOperation()
{
    if (scope_)
        scope_->Release();
    window_.reset();
}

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
        window_ = std::make_unique<ProgressWindow>(Application().Title(), what_, fileName_, scope_->Owner());
    }
    window_->ShowProgress(busy_ ? -1 : done_);
    window_->PumpMessages();
}

// LongOperation on Windows: the work runs on another thread while this one
// keeps handing on the windows' messages behind a small modal window.

#include "ui/long_operation.h"

#include "ui/blocked_close_requests.h"
#include "vcl/application.h"
#include "ui/win32/modal_scope.h"
#include "ui/win32/progress_window.h"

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

// The window shows as it is made and paints at once, so there is nothing
// to wait for when the next step cannot let it paint.
void LongOperation::OpenWindow(bool)
{
    scope_ = std::make_unique<ModalScope>();
    closeRequests_ = std::make_unique<BlockedCloseRequests>();
    window_ = std::make_unique<ProgressWindow>(Application().Title(), what_, fileName_, scope_->Owner());
}

void LongOperation::ShowProgressAndPump()
{
    window_->ShowProgress(busy_ ? -1 : done_);
    window_->PumpMessages();
}

// When a long operation shows its window and how it keeps the windows
// painting, the same on every back end; the window itself is the back
// end's (OpenWindow, ShowProgressAndPump).

#include "ui/long_operation.h"

#include <future>

namespace {

// Work that ends sooner than this shows no window at all.
constexpr std::chrono::milliseconds QuietTime{250};
// How often the windows get to paint while work runs aside.
constexpr std::chrono::milliseconds PaintInterval{15};

} // namespace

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
        OpenWindow(showNow);
    }
    ShowProgressAndPump();
}

#pragma once
// The small window of a long operation: what is being done, the file, and a
// bar with the share done (or in motion when no share is known). It has no
// close box and ignores requests to close. While it is up it lets the
// windows paint: PumpMessages hands the queued messages on, except input to
// the windows it blocks. A request to quit met on the way is made again
// once the window has gone.
//
// Include the project's headers before this one.

#include <windows.h>

#include <optional>
#include <string>

class ProgressWindow {
public:
    // Shows the window over `owner` (may be null), titled `title`; the
    // texts are UTF-8.
    ProgressWindow(const std::string& title, const std::string& what, const std::string& fileName, HWND owner);
    ~ProgressWindow();
    ProgressWindow(const ProgressWindow&) = delete;
    ProgressWindow& operator=(const ProgressWindow&) = delete;

    HWND Handle() const { return window_; }
    // `done` from 0 to 1; negative: the bar moves without a share.
    void ShowProgress(double done);
    // Hands on every queued message without waiting for more.
    void PumpMessages();

private:
    HWND window_ = nullptr;
    HWND bar_ = nullptr;
    HFONT font_ = nullptr;
    bool marquee_ = false;
    std::optional<int> quitCode_;
};

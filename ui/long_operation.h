#pragma once
// A command's long piece of work (opening or saving a large file) without a
// frozen window. While it runs, input to the program waits; once it has
// lasted a quarter of a second a modal window says what is being done and
// how far it got, and every window keeps painting until the work ends. The
// window blocks the main window like the other dialogs, so commands never
// overlap; a request to close the main window meanwhile waits for the work
// to end.

#include <chrono>
#include <functional>
#include <memory>
#include <string>

class BlockedCloseRequests;
class ModalScope;
class ProgressWindow;

class LongOperation {
public:
    // `what` names the work ("Открытие файла"), `fileName` the file.
    LongOperation(std::string what, std::string fileName);
    ~LongOperation();
    LongOperation(const LongOperation&) = delete;
    LongOperation& operator=(const LongOperation&) = delete;

    // The share of the work done so far, from 0 to 1; lets the windows paint.
    // A negative share announces a step that cannot report and may be long:
    // the progress window shows at once, in motion, before it starts.
    void Advance(double done);
    // Runs `work` on another thread while the windows keep painting (the
    // progress window shows motion, not a share); an error it throws is
    // thrown here. `work` must not touch any window.
    void RunAside(const std::function<void()>& work);

private:
    // Shows the progress window once the work has lasted long enough, and
    // from then on lets the queued events through.
    void Pump(bool showNow = false);
    // The back end's part: makes the modal scope and the progress window and
    // shows it; with `waitUntilShown`, it is on the screen before this returns.
    void OpenWindow(bool waitUntilShown);
    // The back end's part: shows the share done (or motion while busy) and
    // hands on the queued events.
    void ShowProgressAndPump();

    std::string what_;
    std::string fileName_;
    std::chrono::steady_clock::time_point start_;
    double done_ = 0;
    bool busy_ = false;
    // The scope outlives the window: focus goes back once the window is gone.
    std::unique_ptr<ModalScope> scope_;
    // Kept while the window blocks the others.
    std::unique_ptr<BlockedCloseRequests> closeRequests_;
    std::unique_ptr<ProgressWindow> window_;
};

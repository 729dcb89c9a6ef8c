#pragma once
// The window manager's request to close a window that a modal window blocks
// (the close box or Alt+F4 of the main window while the progress window is
// up). Qt drops such a request on X11, so it would be lost; while an object
// of this class exists, each one is kept instead and carried out once no
// modal window is up any more. Elsewhere (Wayland) Qt delivers the request
// itself and there is nothing to keep.

#include <memory>

class QWidget;

class BlockedCloseRequests {
public:
    // From now on, keeps such requests.
    BlockedCloseRequests();
    // Keeps no more of them; the ones already kept are still carried out.
    ~BlockedCloseRequests();
    BlockedCloseRequests(const BlockedCloseRequests&) = delete;
    BlockedCloseRequests& operator=(const BlockedCloseRequests&) = delete;

private:
    class Filter;
    std::unique_ptr<Filter> filter_;
};

// Closes `window` the way the window manager's request does, but only once
// no modal window is up: the work under way, and an error box it may end
// with, come first.
void CloseOnceUnblocked(QWidget& window);

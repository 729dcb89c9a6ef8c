#pragma once
// Requests to close a window of ours (its close box, Alt+F4) while a long
// operation's modal window blocks it. While an object of this class exists,
// each one is kept instead of being lost or carried out at once; it is
// carried out once no modal window blocks its window any more, so the work
// under way, and an error box it may end with, come first. Each back end
// keeps them its own way: on X11 Qt would drop them, and on Windows the
// main window would close under the work.

#include <memory>

// The back end's names for its own objects (NativeControl, ...).
#include "native_types.h"

class BlockedCloseRequests {
public:
    // From now on, keeps such requests.
    BlockedCloseRequests();
    // Keeps no more of them; the ones already kept are still carried out.
    ~BlockedCloseRequests();
    BlockedCloseRequests(const BlockedCloseRequests&) = delete;
    BlockedCloseRequests& operator=(const BlockedCloseRequests&) = delete;

private:
    // The back end's means of keeping them (an event filter, or the windows
    // it watches and the requests it kept); none where there is nothing to
    // keep.
    class Watch;
    std::unique_ptr<Watch> watch_;
};

// Closes `window` the way the request to close it does, but only once no
// modal window blocks it.
void CloseOnceUnblocked(NativeControl& window);

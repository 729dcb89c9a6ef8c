#pragma once

// After this, SIGTERM, SIGHUP and SIGINT take the close road: the event loop
// ends, every component is destroyed and the process ends with exit code 0.
void WatchTerminationSignals();

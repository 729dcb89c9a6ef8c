#pragma once
// The event loop behind TApplication, supplied by each back end.
// Not for users outside the component layer.

class TApplication;

// Runs the toolkit's event loop until the application is terminated; returns
// at once when it already is.
void RunEventLoop(const TApplication& application);

// Makes a running event loop return; called once the application is marked
// terminated.
void QuitEventLoop();

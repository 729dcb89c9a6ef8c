/*
 * Turns termination signals into a close of the main window by way of a self-pipe. The handler
 * writes one byte, and a socket notifier on the read end drains it and calls CloseMainWindow from
 * the event loop.
 */
#include "app/qt/termination_signals.h"

#include "vcl/application.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

int signalPipe[2] = {-1, -1};

// Only async-signal-safe work here: the loop picks the byte up.
void OnSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &byte, 1);
}

} // namespace

void WatchTerminationSignals()
{
    // A second call, or a failure to make the pipe, returns at once and installs nothing.
    if (signalPipe[0] >= 0 || ::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, [] {
        char byte;
        // The read end is non-blocking, so the loop drains the bytes of several signals and stops
        // when none are left.
        while (::read(signalPipe[0], &byte, 1) > 0) {
        }
        CloseMainWindow();
    });
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGTERM, SIGHUP, SIGINT})
        ::sigaction(signal, &action, nullptr);
}

/*
 * Turns stop requests into a readable pipe that a loop can wait on, and refuses to go on to a
 * window when no display is set.
 */
#include "tools/common/StopSignals.h"

#include "base/Error.h"

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace dm {

namespace {

int stopPipe[2] = {-1, -1};

extern "C" void onStopSignal(int) {
    const char byte = 1;
    // On a full pipe the write fails, but the pipe is readable already, so the result does not
    // matter.
    [[maybe_unused]] const ssize_t ignored = ::write(stopPipe[1], &byte, 1);
}

} // namespace

int stopOnSignals() {
    // Made before the handlers are installed, so that a signal finds the pipe open; O_NONBLOCK
    // keeps the handler from hanging on a full one.
    if (::pipe2(stopPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        throw Error("cannot make the stop pipe");
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGINT, &action, nullptr);
    ::sigaction(SIGTERM, &action, nullptr);
    return stopPipe[0];
}

void requestStop() {
    onStopSignal(0);
}

void checkDisplayFor(bool window) {
    if (window && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") &&
        !std::getenv("QT_QPA_PLATFORM"))
        throw Error("no display to show the window on; give --no-window");
}

} // namespace dm

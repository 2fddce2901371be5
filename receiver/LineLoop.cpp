/*
 * Feeds characters from a serial line to the parser at the pace of a simulated controller. Each
 * pass of run() hands over the characters that are due, settles flow control and pauses, then
 * sleeps until the next due moment, new input or a stop request. Characters wait in a queue with
 * the time they were read, and all times are steady-clock seconds.
 */
#include "receiver/LineLoop.h"

#include "base/Error.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <deque>
#include <poll.h>
#include <unistd.h>

namespace dm {

namespace {

struct Arrival {
    char c;
    double time;
};

double secondsNow() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// Clamps to zero because ppoll rejects a negative time. run() also passes its "no timeout" value
// of -1 through here, but then gives ppoll a null pointer instead of the result.
timespec timespecOf(double seconds) {
    seconds = std::max(seconds, 0.0);
    timespec ts{};
    ts.tv_sec = static_cast<time_t>(seconds);
    ts.tv_nsec = static_cast<long>((seconds - static_cast<double>(ts.tv_sec)) * 1e9);
    return ts;
}

} // namespace

LineLoop::LineLoop(int line, LinePacing pacing, FrameParser& parser)
    : line_(line), pacing_(pacing), parser_(parser) {}

void LineLoop::run(int stop) {
    const double charTime = characterSeconds(pacing_.baud);
    const std::size_t capacity = std::max<std::size_t>(pacing_.rxBuffer, 1);
    // With 64 characters these marks are 48 and 16; the gap keeps XOFF and XON from alternating on
    // each character. With a capacity of 1 both are 0, and the high > low test below turns flow
    // control off.
    const std::size_t high = capacity * 3 / 4;
    const std::size_t low = capacity / 4;
    std::deque<Arrival> received;
    double lineFree = 0; // when the last character taken had fully arrived
    double quietSince = secondsNow();
    bool held = false; // XOFF sent and not yet undone
    std::vector<char> chunk(capacity);

    auto sendFlow = [&](char c) {
        // A full output queue drops the flow character: the peer is not listening.
        if (::write(line_, &c, 1) < 0 && errno != EAGAIN && errno != EINTR)
            throw Error(std::string("cannot send flow control: ") + std::strerror(errno));
    };

    for (;;) {
        const double now = secondsNow();
        while (!received.empty()) {
            // A character ends one character time after the later of its arrival and the end of
            // the one before. At 9600 baud, three characters read together at 0 ms are due at
            // about 1.04, 2.08 and 3.13 ms.
            const double done = charTime > 0 ? std::max(lineFree, received.front().time) + charTime
                                             : received.front().time;
            if (done > now)
                break;
            lineFree = done;
            const char c = received.front().c;
            received.pop_front();
            parser_.feed(c, done);
        }
        if (!held && received.size() >= high && high > low) {
            sendFlow(xoffCharacter);
            held = true;
            ++xoffs_;
        } else if (held && received.size() <= low) {
            sendFlow(xonCharacter);
            held = false;
            // Silence while XOFF held was our own doing, so the pause count starts afresh.
            quietSince = now;
        }
        // Paced characters end later than they were read, so a pause is measured from the later
        // moment.
        quietSince = std::max(quietSince, lineFree);
        const bool waitingForPause = !held && received.empty() && parser_.busy();
        if (waitingForPause && now - quietSince >= FrameParser::pauseSeconds) {
            parser_.pause();
            continue;
        }

        double wait = -1;
        if (!received.empty())
            wait = std::max(lineFree, received.front().time) + charTime - now;
        else if (waitingForPause)
            wait = quietSince + FrameParser::pauseSeconds - now;
        pollfd fds[2] = {{stop, POLLIN, 0}, {line_, 0, 0}};
        // While XOFF holds the line nothing more is taken from it: what the
        // pseudo-terminal still buffers counts as not yet sent.
        if (received.size() < capacity && !held)
            fds[1].events = POLLIN;
        const timespec timeout = timespecOf(wait);
        const int ready = ::ppoll(fds, 2, wait < 0 ? nullptr : &timeout, nullptr);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready < 0)
            throw Error(std::string("cannot wait for the line: ") + std::strerror(errno));
        if (fds[0].revents) {
            // What has arrived is taken, paced or not, so nothing received is lost.
            for (const Arrival& arrival : received)
                parser_.feed(arrival.c, std::max(lineFree, arrival.time) + charTime);
            return;
        }
        if (fds[1].revents & POLLIN) {
            // Reading no more than the free space keeps the queue within capacity and the read
            // within chunk.
            const ssize_t n = ::read(line_, chunk.data(), capacity - received.size());
            if (n < 0 && errno != EAGAIN && errno != EINTR)
                throw Error(std::string("cannot read the line: ") + std::strerror(errno));
            const double at = secondsNow();
            for (ssize_t i = 0; i < n; ++i)
                received.push_back({chunk[static_cast<std::size_t>(i)], at});
            if (n > 0)
                quietSince = at;
        } else if (fds[1].revents & (POLLERR | POLLHUP | POLLNVAL)) {
            throw Error("the line was closed");
        }
    }
}

} // namespace dm

#include "sim/Line.h"

#include <cerrno>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace dm::sim {

namespace {
constexpr std::uint8_t xon = 0x11;
constexpr std::uint8_t xoff = 0x13;
} // namespace

Line::Line(int descriptor, int xoffLag, UartReceiver& uart)
    : fd_(descriptor), xoffLag_(xoffLag), uart_(uart) {}

bool Line::next(std::uint8_t& c) {
    if (queue_.empty()) {
        // A small read: the line takes only what the wire would carry soon,
        // so the program's own flow control still holds the rest back.
        std::uint8_t buffer[64];
        const ssize_t got = ::read(fd_, buffer, sizeof buffer);
        if (got <= 0)
            return false;
        queue_.insert(queue_.end(), buffer, buffer + got);
    }
    c = queue_.front();
    queue_.pop_front();
    return true;
}

bool Line::idle() const {
    if (!queue_.empty())
        return false;
    pollfd ready{fd_, POLLIN, 0};
    return ::poll(&ready, 1, 0) <= 0 || !(ready.revents & POLLIN);
}

void Line::characterTime() {
    if (stopped_ && lagLeft_ == 0)
        return;
    std::uint8_t c = 0;
    if (!next(c))
        return;
    if (stopped_)
        --lagLeft_;
    ++delivered_;
    if (uart_.held() >= receiveBuffer) {
        ++overruns_;
        uart_.overrun();
        return;
    }
    uart_.receive(c);
}

// The program's end of a pseudo-terminal shares its settings with ours: with
// software flow control on there, the sender stops for XOFF (after its
// lag); with it off, XOFF is just a character it never reads.
bool Line::senderHonoursFlowControl() const {
    termios settings{};
    return ::tcgetattr(fd_, &settings) == 0 && (settings.c_iflag & IXON);
}

void Line::sent(std::uint8_t c) {
    if (c == xoff) {
        if (!stopped_ && senderHonoursFlowControl()) {
            stopped_ = true;
            lagLeft_ = xoffLag_;
        }
        ++xoffs_;
    } else if (c == xon) {
        stopped_ = false;
    }
    // A peer that has gone (or a full terminal) loses the character, as a
    // wire with nobody listening does.
    ssize_t written;
    do
        written = ::write(fd_, &c, 1);
    while (written < 0 && errno == EINTR);
}

} // namespace dm::sim

/*
 * Opens a serial line in one of two ways and sets it up for raw traffic. Both open functions put
 * the new descriptors into a SerialLine before configuring them, so an exception thrown during the
 * setup closes them. The object owns its descriptors, and moving it hands them on.
 */
#include "receiver/SerialLine.h"

#include "base/Error.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>
#include <utility>

namespace dm {

namespace {

[[noreturn]] void fail(const std::string& what, int error) {
    throw Error(what + ": " + std::strerror(error));
}

// Starts from the current settings and changes only what matters here. A speed of B0 means the
// speed is left alone, which suits a pseudo-terminal.
void makeRaw(int fd, const std::string& name, speed_t speed) {
    termios tio{};
    if (::tcgetattr(fd, &tio) != 0)
        fail(name + ": cannot read the line settings", errno);
    ::cfmakeraw(&tio);
    // CLOCAL ignores the modem control lines, so an adapter without carrier detect still works;
    // CREAD enables reception.
    tio.c_cflag |= CLOCAL | CREAD;
    tio.c_cflag &= ~static_cast<tcflag_t>(CSTOPB | PARENB | CRTSCTS);
    // Keeps the driver out of XON/XOFF: LineLoop sends these characters itself, and the driver
    // must neither act on them nor swallow them.
    tio.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY);
    // With at least one byte required, a non-blocking read on an idle line fails with EAGAIN
    // instead of returning 0.
    tio.c_cc[VMIN] = 1;
    tio.c_cc[VTIME] = 0;
    if (speed != B0 && (::cfsetispeed(&tio, speed) != 0 || ::cfsetospeed(&tio, speed) != 0))
        fail(name + ": cannot set the baud rate", errno);
    if (::tcsetattr(fd, TCSANOW, &tio) != 0)
        fail(name + ": cannot apply the line settings", errno);
}

// The termios speeds are constants that need not equal the rate, hence the table. A rate without
// an entry, such as 14400, gives B0, which openDevice() refuses.
speed_t speedOf(int baud) {
    switch (baud) {
    case 50:
        return B50;
    case 75:
        return B75;
    case 110:
        return B110;
    case 134:
        return B134;
    case 150:
        return B150;
    case 200:
        return B200;
    case 300:
        return B300;
    case 600:
        return B600;
    case 1200:
        return B1200;
    case 1800:
        return B1800;
    case 2400:
        return B2400;
    case 4800:
        return B4800;
    case 9600:
        return B9600;
    case 19200:
        return B19200;
    case 38400:
        return B38400;
    case 57600:
        return B57600;
    case 115200:
        return B115200;
    case 230400:
        return B230400;
    case 460800:
        return B460800;
    case 500000:
        return B500000;
    case 576000:
        return B576000;
    case 921600:
        return B921600;
    case 1000000:
        return B1000000;
    case 1152000:
        return B1152000;
    case 1500000:
        return B1500000;
    case 2000000:
        return B2000000;
    case 2500000:
        return B2500000;
    case 3000000:
        return B3000000;
    case 3500000:
        return B3500000;
    case 4000000:
        return B4000000;
    default:
        break;
    }
    return B0;
}

} // namespace

SerialLine SerialLine::openPseudoTerminal() {
    int master = -1;
    int terminal = -1;
    char name[256] = {};
    if (::openpty(&master, &terminal, name, nullptr, nullptr) != 0)
        fail("cannot make a pseudo-terminal", errno);
    SerialLine line(master, terminal, name);
    ::fcntl(master, F_SETFD, FD_CLOEXEC);
    ::fcntl(terminal, F_SETFD, FD_CLOEXEC);
    // Raw mode goes on the terminal end, whose line discipline would otherwise echo what the
    // controller sends and act on control characters.
    makeRaw(terminal, line.path_, B0);
    if (::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK) != 0)
        fail(line.path_ + ": cannot make the line non-blocking", errno);
    return line;
}

SerialLine SerialLine::openDevice(const std::string& path, int baud) {
    const speed_t speed = speedOf(baud);
    // Checked before opening, so a wrong rate never touches the device.
    if (speed == B0)
        throw Error(path + ": " + std::to_string(baud) + " is not a baud rate the line supports");
    // O_NOCTTY keeps the device from becoming the controlling terminal, and O_NONBLOCK keeps the
    // open from waiting for a carrier.
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        fail("cannot open " + path, errno);
    SerialLine line(fd, -1, path);
    makeRaw(fd, path, speed);
    return line;
}

// The source is left with -1 in both places, so its destructor closes nothing and no descriptor is
// closed twice.
SerialLine::SerialLine(SerialLine&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), terminal_(std::exchange(other.terminal_, -1)),
      path_(std::move(other.path_)) {}

SerialLine::~SerialLine() {
    if (terminal_ >= 0)
        ::close(terminal_);
    if (fd_ >= 0)
        ::close(fd_);
}

} // namespace dm

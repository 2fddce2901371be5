#pragma once

// Header only, so that window tests can use it as well.

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTimer>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <mutex>
#include <poll.h>
#include <pty.h>
#include <stdexcept>
#include <string>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace dm::test {

// How long a test waits for something that must happen: far longer than it
// takes on an idle machine, so that a loaded one (or a sanitizer build) still
// gets there. A wait ends as soon as its condition holds.
constexpr int waitLimitMilliseconds = 10000;

// A pseudo-terminal pair made for one test. The program opens the terminal
// end by its path; the test plays the controller on the other end, which a
// background thread drains so that the program's writes never fill it.
// Close a serial port on the terminal before the controller goes: the
// system may hand the terminal's number to another test the moment the port
// lets go of it, while Qt still holds its lock file on that name.
class Controller {
public:
    Controller();
    ~Controller();
    Controller(const Controller&) = delete;
    Controller& operator=(const Controller&) = delete;

    const std::string& path() const { return path_; }

    // Bytes the controller sends to the program (XON, XOFF, anything).
    void send(const std::string& bytes);
    void sendXoff() { send("\x13"); }
    void sendXon() { send("\x11"); }
    // XOFF or XON, then a wait until the program's end of the line has
    // stopped or restarted its output. The system does that a moment after
    // the character arrives, later on a loaded machine, while the program may
    // go on writing. Only for a line the program opened with software flow
    // control; gives whether it happened in time.
    bool holdLine(int milliseconds = waitLimitMilliseconds);
    bool releaseLine(int milliseconds = waitLimitMilliseconds);
    // Waits until what was sent has reached the program's end, where it waits
    // to be read; the system has then also acted on any XON or XOFF before it.
    bool waitUntilDelivered(int milliseconds = waitLimitMilliseconds) const;
    // A controller that reads nothing leaves the program's characters in the
    // pseudo-terminal's queue until it reads again.
    void setReading(bool reading) { reading_ = reading; }
    // The controller goes away: its end of the pair closes, as when a USB
    // adapter is pulled.
    void vanish();

    // Everything received so far.
    std::string received() const;
    // Waits until at least count bytes arrived or the time is up.
    std::string waitFor(std::size_t count, int milliseconds = waitLimitMilliseconds) const;
    // Waits until nothing more arrives for quietMilliseconds.
    std::string settle(int quietMilliseconds = 100) const;

private:
    void drain();
    // Whether the program's end of the line has the events (POLLOUT: its
    // output is not stopped; POLLIN: input is waiting) now.
    bool terminalHas(short events) const;

    int master_ = -1;
    int terminal_ = -1; // held open so the terminal survives the program's close
    std::string path_;
    mutable std::mutex mutex_;
    mutable std::condition_variable arrived_;
    std::string received_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> reading_{true};
    std::thread reader_;
};

// The Qt application object the port's notifiers and timers need; made once.
void ensureApplication();

// Runs the event loop until done is true or the time is up; gives done().
bool processEventsUntil(const std::function<bool()>& done,
                        int milliseconds = waitLimitMilliseconds);

// Looks at done every millisecond until it is true or the time is up, without
// running an event loop; gives done().
bool pollUntil(const std::function<bool()>& done, int milliseconds = waitLimitMilliseconds);

inline Controller::Controller() {
    char name[256] = {};
    if (::openpty(&master_, &terminal_, name, nullptr, nullptr) != 0)
        throw std::runtime_error(std::string("openpty: ") + std::strerror(errno));
    path_ = name;
    termios tio{};
    ::tcgetattr(terminal_, &tio);
    ::cfmakeraw(&tio);
    ::tcsetattr(terminal_, TCSANOW, &tio);
    reader_ = std::thread([this] { drain(); });
}

inline Controller::~Controller() {
    stop_ = true;
    if (reader_.joinable())
        reader_.join();
    ::close(terminal_);
    if (master_ >= 0)
        ::close(master_);
}

inline void Controller::vanish() {
    stop_ = true;
    reader_.join();
    ::close(master_);
    master_ = -1;
}

inline void Controller::drain() {
    char buffer[4096];
    while (!stop_) {
        if (!reading_) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            continue;
        }
        pollfd fd{master_, POLLIN, 0};
        if (::poll(&fd, 1, 20) <= 0 || !(fd.revents & POLLIN))
            continue;
        const ssize_t n = ::read(master_, buffer, sizeof buffer);
        if (n <= 0)
            continue;
        std::lock_guard lock(mutex_);
        received_.append(buffer, static_cast<std::size_t>(n));
        arrived_.notify_all();
    }
}

inline void Controller::send(const std::string& bytes) {
    if (::write(master_, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
        throw std::runtime_error(std::string("write to the controller end: ") +
                                 std::strerror(errno));
}

inline bool Controller::terminalHas(short events) const {
    pollfd fd{terminal_, events, 0};
    return ::poll(&fd, 1, 0) > 0 && (fd.revents & events) != 0;
}

inline bool Controller::holdLine(int milliseconds) {
    sendXoff();
    return pollUntil([&] { return !terminalHas(POLLOUT); }, milliseconds);
}

inline bool Controller::releaseLine(int milliseconds) {
    sendXon();
    return pollUntil([&] { return terminalHas(POLLOUT); }, milliseconds);
}

inline bool Controller::waitUntilDelivered(int milliseconds) const {
    return pollUntil([&] { return terminalHas(POLLIN); }, milliseconds);
}

inline std::string Controller::received() const {
    std::lock_guard lock(mutex_);
    return received_;
}

inline std::string Controller::waitFor(std::size_t count, int milliseconds) const {
    std::unique_lock lock(mutex_);
    arrived_.wait_for(lock, std::chrono::milliseconds(milliseconds),
                      [&] { return received_.size() >= count; });
    return received_;
}

inline std::string Controller::settle(int quietMilliseconds) const {
    std::unique_lock lock(mutex_);
    std::size_t size = received_.size();
    while (arrived_.wait_for(lock, std::chrono::milliseconds(quietMilliseconds),
                             [&] { return received_.size() != size; }))
        size = received_.size();
    return received_;
}

inline void ensureApplication() {
    if (QCoreApplication::instance())
        return;
    static int argc = 1;
    static char name[] = "dotmason-test";
    static char* argv[] = {name, nullptr};
    // Never destroyed: at exit it would outlive parts of Qt it tears down.
    static auto* application = new QCoreApplication(argc, argv);
    (void)application;
}

inline bool processEventsUntil(const std::function<bool()>& done, int milliseconds) {
    // The timer wakes the loop to look at what other threads did.
    QTimer look;
    look.start(2);
    QDeadlineTimer deadline(milliseconds);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return done();
}

inline bool pollUntil(const std::function<bool()>& done, int milliseconds) {
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (!done() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return done();
}

} // namespace dm::test

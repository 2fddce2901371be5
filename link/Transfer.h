#pragma once

#include "link/SerialPort.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace dm {

// What a transfer needs of the window while it runs.
class TransferView {
public:
    virtual ~TransferView() = default;

    // A plain message box with an OK button.
    virtual void showMessage(const std::string& text) = 0;
    // The application's error box, for an error that ended a running transfer
    // after the handler that started it had returned.
    virtual void showError(const std::string& text) = 0;
    // The transmit queue edit, which shows the message length.
    virtual void setOutBuff(std::size_t length) = 0;
    // The character delay edit, read when the LCD write needs it.
    virtual std::string chrDelayText() = 0;

    // Sending starts and ends; ends also on every error, before its message.
    // The window holds off other port work in between and shows the
    // hourglass if asked.
    virtual void sendingStarted(bool hourglass) = 0;
    virtual void sendingEnded() = 0;
    // Called as characters leave: sent of total.
    virtual void progress(std::size_t sent, std::size_t total) = 0;
    // The device went away and the port closed, in a transfer or not.
    virtual void portLost() = 0;
};

// The three transfers to the controller. Each starts in the handler that asks
// for it and then runs on the port's events: one character at a time (the
// LCD write pausing after each), until the line has sent the whole message.
// It times out when nothing leaves for the port's write time-out of what is
// waiting plus a second, while characters are handed over as while the
// line's queue drains.
// The frame is built first, so a bad number is reported before anything else
// is looked at.
class Transfers final : private PortEvents {
public:
    using FrameBuilder = std::function<std::string()>;
    // A monotonic clock in milliseconds.
    using Clock = std::function<std::int64_t()>;

    // How often the drain of the line's queue is looked at.
    static constexpr int drainPollMilliseconds = 20;

    // The port must outlive the transfers.
    Transfers(SerialPort& port, TransferView& view, Clock clock = {});
    ~Transfers() override;
    Transfers(const Transfers&) = delete;
    Transfers& operator=(const Transfers&) = delete;

    bool running() const { return run_.has_value(); }

    void writeLcd(const FrameBuilder& buildFrame, const std::string& hexStreamPath);
    // logEntry runs once the line has sent every character; it may throw.
    void writeEeprom(const FrameBuilder& buildFrame, const std::string& hexStreamPath,
                     std::function<void()> logEntry);
    // sizeIsSet reads X and then Y and tells whether both are non-zero.
    void eepromToLcd(const std::function<bool()>& sizeIsSet, const FrameBuilder& buildFrame);

    // The user stops the transfer: what is queued is dropped, no entry is
    // logged, and the message tells how far it got.
    void stop();
    // The window goes away: as stop(), without a message.
    void abandon();

private:
    enum class Pacing { EachCharacter, Whole };
    enum class Phase { Sending, Pausing, Draining };

    struct Run {
        std::string message;
        Pacing pacing = Pacing::EachCharacter;
        int delay = 0;
        std::function<void()> done;
        Phase phase = Phase::Sending;
        std::size_t handed = 0;    // characters given to the port
        std::size_t lastTaken = 0; // taken by the system at the last look while sending
        std::size_t lastLeft = 0;  // still queued at the last look while draining
        std::int64_t lastMove = 0; // when the queues last shrank
        int waited = 0;            // ms the last wait for the port to take characters allowed
    };

    bool portReady();
    // Frame, port and file checks, then the frame with the file's first line;
    // nothing when a check stopped the transfer.
    std::optional<std::string> pictureMessage(const FrameBuilder& buildFrame,
                                              const std::string& hexStreamPath);
    void resizeAndReopen(std::size_t length);
    void refuseIfRunning() const;
    void start(std::string message, Pacing pacing, int delay, bool hourglass,
               std::function<void()> done);

    // PortEvents
    void written() override;
    void timerExpired() override;
    void writeFailed(const std::string& message) override;
    void lost(const std::string& message) override;

    std::size_t accepted() const;
    // How long nothing may leave before the transfer has timed out.
    int stallLimit(std::size_t characters) const;
    void sendNext();
    void characterTaken();
    void nextOrDrain();
    void lookAtDrain();
    // Ends the run, then shows the error. Safe from any event.
    void fail(const std::string& message);
    // Ends the transfer after nothing could leave for `stalledMs`.
    void timedOut(std::size_t sent, int stalledMs);
    void finish();
    void end();
    // Ends the run and drops what is still queued for the line.
    void drop();
    // Runs one step of an event; an error ends the transfer and is shown.
    void guarded(const std::function<void()>& step);

    SerialPort& port_;
    TransferView& view_;
    Clock clock_;
    std::optional<Run> run_;
};

// The first line of a text file, without its line break; empty for an empty file.
std::string readFirstLine(const std::string& path);

} // namespace dm

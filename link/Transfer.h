#pragma once

#include "link/SerialPort.h"

#include <cstddef>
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
    // The transmit queue edit, which shows the message length.
    virtual void setOutBuff(std::size_t length) = 0;
    // The character delay edit, read when the LCD write needs it.
    virtual std::string chrDelayText() = 0;

    // Sending starts and ends; ends also on every error. The window holds
    // off other port work in between and shows the hourglass if asked.
    virtual void sendingStarted(bool hourglass) = 0;
    virtual void sendingEnded() = 0;
    // Called after each character: the window processes its events and
    // shows the progress. False asks the transfer to stop.
    virtual bool progress(std::size_t sent, std::size_t total) = 0;
    // The pause after a character of an LCD write.
    virtual void pause(int milliseconds) = 0;
};

// The three transfers to the controller. The frame is built first, so a bad
// number is reported before anything else is looked at.
class Transfers {
public:
    using FrameBuilder = std::function<std::string()>;

    Transfers(SerialPort& port, TransferView& view) : port_(port), view_(view) {}

    bool running() const { return running_; }

    void writeLcd(const FrameBuilder& buildFrame, const std::string& hexStreamPath);
    // logEntry runs only once every character has been sent.
    void writeEeprom(const FrameBuilder& buildFrame, const std::string& hexStreamPath,
                     const std::function<void()>& logEntry);
    // sizeIsSet reads X and then Y and tells whether both are non-zero.
    void eepromToLcd(const std::function<bool()>& sizeIsSet, const FrameBuilder& buildFrame);

private:
    enum class Pacing { EachCharacter, Whole };

    bool portReady();
    // Frame, port and file checks, then the frame with the file's first line;
    // nothing when a check stopped the transfer.
    std::optional<std::string> pictureMessage(const FrameBuilder& buildFrame,
                                              const std::string& hexStreamPath);
    void resizeAndReopen(std::size_t length);
    // True when every character went out; false when the user stopped it.
    bool send(const std::string& message, Pacing pacing, int delay, bool hourglass);

    SerialPort& port_;
    TransferView& view_;
    bool running_ = false;
};

// The first line of a text file, without its line break; empty for an empty file.
std::string readFirstLine(const std::string& path);

} // namespace dm

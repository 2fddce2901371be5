#pragma once

#include "link/PortSettings.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace dm {

// The serial port as the program uses it. Every failure is a dm::Error whose
// message names the port, the step that failed and the system's reason.
class SerialPort {
public:
    virtual ~SerialPort() = default;

    virtual bool connected() const = 0;
    // Opens the device for exclusive use and applies every setting. Opening an
    // open port does nothing; a failed open leaves the port closed.
    virtual void open() = 0;
    // Drops pending input and output and releases the device. Closing a closed
    // port does nothing.
    virtual void close() = 0;

    // Queue sizes and time-outs: recorded, applied at once when open, else at
    // the next open.
    virtual void setInputSize(int size) = 0;
    virtual void setOutputSize(int size) = 0;
    virtual void setReadTotalMultiplier(int milliseconds) = 0;
    virtual void setWriteTotalMultiplier(int milliseconds) = 0;

    // Sends the characters in order and blocks until they are sent or the
    // write time-out (multiplier x size + constant) has passed, waiting while
    // the line is held by XOFF. Gives the number sent; fewer on a time-out,
    // and the unsent rest is dropped.
    virtual std::size_t write(std::string_view text) = 0;

    // What the set-up dialog shows and applies: all settings together, at once
    // to an open port (a changed device name closes and reopens it).
    virtual LineSettings lineSettings() const = 0;
    virtual void applyLineSettings(const LineSettings& settings) = 0;

    // The line settings in the user's settings store.
    virtual void storeSettings() = 0;
    virtual void loadSettings() = 0;

    virtual std::string port() const = 0;
};

} // namespace dm

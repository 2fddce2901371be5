#pragma once

#include "link/PortSettings.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace dm {

// What an open port reports while the program's event loop runs. Each call
// comes on its own from the loop, never from inside a call into the port, and
// may call back into the port.
class PortEvents {
public:
    virtual ~PortEvents() = default;

    // Characters left the port's queue for the system's. A report can come
    // late (the queues tell what is true now) and may carry several.
    virtual void written() = 0;
    // The timer started with startTimer() ran out.
    virtual void timerExpired() = 0;
    // Handing characters to the system failed; what was queued is dropped.
    // The message names the port and the reason.
    virtual void writeFailed(const std::string& message) = 0;
    // The device went away (unplugged, the far end of a pseudo-terminal
    // closed); the port is closed already. The message names the port.
    virtual void lost(const std::string& message) = 0;
};

// The serial port as the program uses it. Every failure is a dm::Error whose
// message names the port, the step that failed and the system's reason.
class SerialPort {
public:
    virtual ~SerialPort() = default;

    virtual bool connected() const = 0;
    // Opens the device for exclusive use and applies every setting; pending
    // input is dropped. Opening an open port does nothing; a failed open
    // leaves the port closed.
    virtual void open() = 0;
    // Drops pending input and releases the device. What the system has
    // already taken for the line still goes out, so call it once the output
    // has drained or was discarded. Closing a closed port does nothing.
    virtual void close() = 0;

    // Queue sizes and time-outs: recorded, applied at once when open, else at
    // the next open.
    virtual void setInputSize(int size) = 0;
    virtual void setOutputSize(int size) = 0;
    virtual void setReadTotalMultiplier(int milliseconds) = 0;
    virtual void setWriteTotalMultiplier(int milliseconds) = 0;
    // How long a write of that many characters may take: the multiplier times
    // the count plus the constant, in milliseconds.
    virtual int writeTimeout(std::size_t characters) const = 0;

    // Where the port reports; nullptr for nobody. Must outlive the port or be
    // taken back first.
    virtual void setEvents(PortEvents* events) = 0;
    // Adds the characters to the port's queue and returns at once; they leave
    // in order as the line and its flow control allow.
    virtual void send(std::string_view text) = 0;
    // Characters sent that the system has not taken yet.
    virtual std::size_t portQueue() const = 0;
    // Characters the system has taken that are not on the line yet, as far as
    // the system tells (a pseudo-terminal tells none).
    virtual std::size_t lineQueue() const = 0;
    // Drops both queues.
    virtual void discardOutput() = 0;
    // One run of the port's timer; a new start replaces the running one.
    virtual void startTimer(int milliseconds) = 0;
    virtual void stopTimer() = 0;

    // What the set-up dialog shows and applies: all settings together, at once
    // to an open port (a changed device name closes and reopens it). When an
    // open port refuses one, all go back to what the line had and the refusal
    // is thrown.
    virtual LineSettings lineSettings() const = 0;
    virtual void applyLineSettings(const LineSettings& settings) = 0;

    // The line settings in the user's settings store.
    virtual void storeSettings() = 0;
    virtual void loadSettings() = 0;

    virtual std::string port() const = 0;
};

} // namespace dm

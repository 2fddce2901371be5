#pragma once

#include <cstdint>
#include <deque>

namespace dm::sim {

// The receiving side of a UART as the line sees it: a receive buffer of a
// few characters that the firmware empties.
class UartReceiver {
public:
    virtual ~UartReceiver() = default;
    virtual int held() const = 0; // characters received and not yet read
    virtual void receive(std::uint8_t c) = 0;
    virtual void overrun() = 0; // a character arrived to a full buffer and was lost
};

// The serial line between the program and the simulated chip. Once a
// character time it hands the UART the next character read from the
// descriptor (the program's end is a pseudo-terminal), as a wire at the baud
// rate does. The chip holds two received characters; a third that completes
// before the firmware reads is lost with the data-overrun flag set. What the
// firmware sends goes back to the descriptor; when the program has software
// flow control on, the firmware's XOFF stops the line only after xoffLag more
// characters, as USB-serial bridges keep sending what they hold.
class Line {
public:
    static constexpr int receiveBuffer = 2;

    Line(int descriptor, int xoffLag, UartReceiver& uart);

    // One character time has passed on the wire.
    void characterTime();
    // The firmware has sent a character.
    void sent(std::uint8_t c);

    std::uint64_t delivered() const { return delivered_; }
    std::uint64_t overruns() const { return overruns_; }
    std::uint64_t xoffs() const { return xoffs_; }
    bool stopped() const { return stopped_; }
    // Characters read from the descriptor and not yet on the wire.
    std::size_t waiting() const { return queue_.size(); }
    // Nothing to deliver: nothing held and nothing to read from the program.
    bool idle() const;

private:
    bool next(std::uint8_t& c);
    bool senderHonoursFlowControl() const;

    int fd_;
    int xoffLag_;
    UartReceiver& uart_;
    std::deque<std::uint8_t> queue_;
    bool stopped_ = false;
    int lagLeft_ = 0;
    std::uint64_t delivered_ = 0;
    std::uint64_t overruns_ = 0;
    std::uint64_t xoffs_ = 0;
};

} // namespace dm::sim

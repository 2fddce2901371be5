#pragma once

#include "receiver/FrameParser.h"

#include <cstddef>
#include <cstdint>

namespace dm {

// How the controller takes characters off the line.
struct LinePacing {
    int baud = 0;              // 0: as fast as they come; else no faster than 8N1 at this rate
    std::size_t rxBuffer = 64; // characters received but not yet taken
};

constexpr char xonCharacter = 0x11;
constexpr char xoffCharacter = 0x13;

// Seconds one character occupies an 8N1 line (start bit, 8 data bits, stop bit).
constexpr double characterSeconds(int baud) {
    return baud > 0 ? 10.0 / baud : 0.0;
}

// Plays the controller's receiving side on a non-blocking descriptor: reads
// into a receive buffer of rxBuffer characters, hands them to the parser at
// the pace of the line, and sends XOFF when the buffer is three quarters full
// and XON when it has drained to a quarter; while XOFF holds, it takes
// nothing more off the line. A quiet line (not quieted by its
// own XOFF) for the parser's pause limit is told to the parser.
class LineLoop {
public:
    LineLoop(int line, LinePacing pacing, FrameParser& parser);

    // Runs until stop becomes readable. A failing line throws dm::Error.
    void run(int stop);

    std::uint64_t xoffsSent() const { return xoffs_; }

private:
    int line_;
    LinePacing pacing_;
    FrameParser& parser_;
    std::uint64_t xoffs_ = 0;
};

} // namespace dm

#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace dm::sim {

// The display's pins as the chip's ports drive them.
struct Ks0108Pins {
    std::uint8_t data = 0;
    bool rs = false; // 1: data, 0: instruction or status
    bool rw = false; // 1: read
    bool e = false;
    bool cs1 = false;  // left half, columns 0..63
    bool cs2 = false;  // right half, columns 64..127
    bool reset = true; // high: running
};

// A KS0108-type 128x64 display: two controllers of 64 columns, each with 8
// pages of 8 rows, a page and a column address, a start line and an on/off
// switch. A write latches on the falling edge of E; a read drives the bus
// while E is high. Each controller is busy for a while after a write and
// ignores writes meanwhile, as the glass does; such writes, and writes that
// reach no controller, are counted. Times are in nanoseconds.
class Ks0108 {
public:
    static constexpr int width = 128;
    static constexpr int height = 64;
    static constexpr std::uint64_t busyNanoseconds = 2000;

    // The pins have changed; gives the byte the display drives on the data
    // bus, if any.
    std::optional<std::uint8_t> pins(const Ks0108Pins& pins, std::uint64_t now);

    // The pixel as the glass shows it (off while its half is switched off).
    bool pixel(int x, int y) const;

    std::uint64_t writes() const { return writes_; }
    std::uint64_t busyWrites() const { return busyWrites_; }
    std::uint64_t unselectedWrites() const { return unselectedWrites_; }
    // Changes to the picture since the count was last taken.
    bool takeChanged();

private:
    struct Half {
        std::array<std::array<std::uint8_t, 64>, 8> ram{};
        std::uint8_t page = 0;
        std::uint8_t column = 0;
        std::uint8_t startLine = 0;
        bool on = false;
        std::uint8_t output = 0; // the read latch: data reads lag one byte
        std::uint64_t busyUntil = 0;
    };

    void write(Half& half, bool data, std::uint8_t value, std::uint64_t now);
    std::uint8_t read(Half& half, bool data, std::uint64_t now);

    std::array<Half, 2> halves_{};
    Ks0108Pins last_;
    std::optional<std::uint8_t> driving_;
    std::uint64_t writes_ = 0;
    std::uint64_t busyWrites_ = 0;
    std::uint64_t unselectedWrites_ = 0;
    bool changed_ = true;
};

} // namespace dm::sim

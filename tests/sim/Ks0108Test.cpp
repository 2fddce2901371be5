// The KS0108 at its pins: both halves, the instructions, status and data
// reads, and the writes real glass ignores.

#include "sim/Ks0108.h"

#include <gtest/gtest.h>

namespace {

using dm::sim::Ks0108;
using dm::sim::Ks0108Pins;

// Drives the pins as a firmware does, with time moving on between steps.
class Bus {
public:
    explicit Bus(Ks0108& display) : display_(display) {}

    void write(bool cs1, bool cs2, bool data, std::uint8_t value, bool waitReady = true) {
        if (waitReady)
            now_ += Ks0108::busyNanoseconds;
        Ks0108Pins pins;
        pins.cs1 = cs1;
        pins.cs2 = cs2;
        pins.rs = data;
        pins.data = value;
        step(pins);
        pins.e = true;
        step(pins);
        pins.e = false;
        step(pins);
    }
    std::optional<std::uint8_t> read(bool cs1, bool cs2, bool data) {
        Ks0108Pins pins;
        pins.cs1 = cs1;
        pins.cs2 = cs2;
        pins.rs = data;
        pins.rw = true;
        step(pins);
        pins.e = true;
        const auto value = step(pins);
        pins.e = false;
        step(pins);
        return value;
    }
    void wait() { now_ += Ks0108::busyNanoseconds; }
    void left(bool data, std::uint8_t v) { write(true, false, data, v); }
    void right(bool data, std::uint8_t v) { write(false, true, data, v); }

private:
    std::optional<std::uint8_t> step(const Ks0108Pins& pins) {
        now_ += 250;
        return display_.pins(pins, now_);
    }
    Ks0108& display_;
    std::uint64_t now_ = 0;
};

TEST(Ks0108, EachHalfDrawsItsOwnColumnsInVerticalBytes) {
    Ks0108 display;
    Bus bus(display);
    bus.left(false, 0x3F); // on
    bus.right(false, 0x3F);
    bus.left(false, 0xB8 | 2); // page 2
    bus.left(false, 0x40 | 5); // column 5
    bus.left(true, 0x81);      // rows 16 and 23
    bus.left(true, 0x01);      // column 6 follows by itself
    bus.right(false, 0xB8 | 7);
    bus.right(false, 0x40 | 63);
    bus.right(true, 0x80); // column 127, row 63
    EXPECT_TRUE(display.pixel(5, 16));
    EXPECT_TRUE(display.pixel(5, 23));
    EXPECT_FALSE(display.pixel(5, 17));
    EXPECT_TRUE(display.pixel(6, 16));
    EXPECT_TRUE(display.pixel(127, 63));
    EXPECT_FALSE(display.pixel(63, 63)); // the left half has its own page and column
    EXPECT_EQ(display.busyWrites(), 0u);
    EXPECT_EQ(display.unselectedWrites(), 0u);
}

TEST(Ks0108, AHalfSwitchedOffShowsNothingAndTheStartLineScrolls) {
    Ks0108 display;
    Bus bus(display);
    bus.write(true, true, false, 0x3F); // both halves at once
    bus.write(true, true, false, 0xB8);
    bus.write(true, true, false, 0x40);
    bus.write(true, true, true, 0x01); // row 0 of column 0 and of column 64
    EXPECT_TRUE(display.pixel(0, 0));
    EXPECT_TRUE(display.pixel(64, 0));
    bus.right(false, 0x3E);
    EXPECT_FALSE(display.pixel(64, 0));
    bus.left(false, 0xC0 | 60); // start line 60: memory row 0 shows on screen row 4
    EXPECT_TRUE(display.pixel(0, 4));
    EXPECT_FALSE(display.pixel(0, 0));
}

TEST(Ks0108, StatusShowsBusyAndOffAndDataReadsLagOneByte) {
    Ks0108 display;
    Bus bus(display);
    EXPECT_EQ(bus.read(true, false, false), 0x20); // off, not busy
    bus.left(false, 0x3F);
    bus.left(false, 0x40);
    bus.left(true, 0xAB);
    EXPECT_EQ(bus.read(true, false, false), 0x80); // busy right after a write
    bus.wait();
    EXPECT_EQ(bus.read(true, false, false), 0x00);
    EXPECT_EQ(bus.read(false, false, false), std::nullopt); // nobody drives the bus
}

TEST(Ks0108, DataReadsStartWithADummy) {
    Ks0108 display;
    Bus bus(display);
    bus.left(false, 0x40);
    bus.left(true, 0xAB);
    bus.left(true, 0xCD);
    bus.left(false, 0x40);
    bus.read(true, false, true); // the dummy read
    EXPECT_EQ(bus.read(true, false, true), 0xAB);
    EXPECT_EQ(bus.read(true, false, true), 0xCD);
}

TEST(Ks0108, WritesWhileBusyOrToNoHalfAreIgnoredAndCounted) {
    Ks0108 display;
    Bus bus(display);
    bus.left(false, 0x3F);
    bus.left(false, 0x40);
    bus.left(true, 0xFF);
    bus.write(true, false, true, 0xFF, false); // too soon: the controller is busy
    bus.write(false, false, true, 0xFF);       // no chip select
    EXPECT_EQ(display.busyWrites(), 1u);
    EXPECT_EQ(display.unselectedWrites(), 1u);
    EXPECT_TRUE(display.pixel(0, 0));
    EXPECT_FALSE(display.pixel(1, 0));
}

} // namespace

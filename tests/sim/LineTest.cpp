// The line on a real pseudo-terminal: one character per character time,
// a two-character receive buffer that overruns, and XOFF that stops the
// line only after the bridge's lag.

#include "sim/Line.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// A UART whose firmware reads only when the test says so.
struct SlowUart : dm::sim::UartReceiver {
    std::vector<std::uint8_t> buffer;
    std::string read;
    int overruns = 0;
    int held() const override { return static_cast<int>(buffer.size()); }
    void receive(std::uint8_t c) override { buffer.push_back(c); }
    void overrun() override { ++overruns; }
    void drain() {
        read.append(buffer.begin(), buffer.end());
        buffer.clear();
    }
};

struct PtyPair {
    int master = -1;
    int terminal = -1;
    // The program's end in raw mode, with or without software flow control.
    explicit PtyPair(bool flowControl = true) {
        EXPECT_EQ(::openpty(&master, &terminal, nullptr, nullptr, nullptr), 0);
        termios tio{};
        ::tcgetattr(terminal, &tio);
        ::cfmakeraw(&tio);
        if (flowControl)
            tio.c_iflag |= IXON;
        ::tcsetattr(terminal, TCSANOW, &tio);
        ::fcntl(master, F_SETFL, O_NONBLOCK);
    }
    ~PtyPair() {
        ::close(master);
        ::close(terminal);
    }
    // What the program writes, waiting until the line's end can read it all.
    void send(const std::string& text) {
        ASSERT_EQ(::write(terminal, text.data(), text.size()), static_cast<ssize_t>(text.size()));
        ::tcdrain(terminal);
    }
};

TEST(Line, HandsOneCharacterPerCharacterTime) {
    PtyPair pty;
    SlowUart uart;
    dm::sim::Line line(pty.master, 16, uart);
    pty.send("ABC");
    for (int i = 0; i < 3; ++i) {
        line.characterTime();
        EXPECT_EQ(uart.buffer.size(), 1u) << "after character " << i;
        uart.drain();
    }
    line.characterTime(); // nothing left: an idle line
    EXPECT_EQ(uart.read, "ABC");
    EXPECT_EQ(line.delivered(), 3u);
    EXPECT_EQ(line.overruns(), 0u);
}

TEST(Line, AThirdCharacterBeforeTheFirmwareReadsIsAnOverrun) {
    PtyPair pty;
    SlowUart uart;
    dm::sim::Line line(pty.master, 16, uart);
    pty.send("ABCDE");
    for (int i = 0; i < 4; ++i)
        line.characterTime();
    EXPECT_EQ(uart.buffer, (std::vector<std::uint8_t>{'A', 'B'}));
    EXPECT_EQ(uart.overruns, 2);
    EXPECT_EQ(line.overruns(), 2u);
    uart.drain();
    line.characterTime();
    uart.drain();
    EXPECT_EQ(uart.read, "ABE"); // C and D were lost on the wire
}

TEST(Line, XoffStopsTheLineAfterTheLagAndXonRestartsIt) {
    for (int lag : {0, 3, 16}) {
        PtyPair pty;
        SlowUart uart;
        dm::sim::Line line(pty.master, lag, uart);
        pty.send(std::string(40, 'x'));
        line.sent(0x13);
        for (int i = 0; i < 30; ++i) {
            line.characterTime();
            uart.drain();
        }
        EXPECT_EQ(uart.read.size(), static_cast<std::size_t>(lag)) << "lag " << lag;
        EXPECT_TRUE(line.stopped());
        line.sent(0x11);
        for (int i = 0; i < 40; ++i) {
            line.characterTime();
            uart.drain();
        }
        EXPECT_EQ(uart.read.size(), 40u) << "lag " << lag;
        EXPECT_EQ(line.xoffs(), 1u);
    }
}

TEST(Line, XoffDoesNotStopASenderWithoutFlowControl) {
    PtyPair pty(false);
    SlowUart uart;
    dm::sim::Line line(pty.master, 4, uart);
    pty.send(std::string(20, 'x'));
    line.sent(0x13);
    for (int i = 0; i < 20; ++i) {
        line.characterTime();
        uart.drain();
    }
    EXPECT_EQ(uart.read.size(), 20u);
    EXPECT_FALSE(line.stopped());
}

TEST(Line, WhatTheFirmwareSendsReachesTheProgram) {
    PtyPair pty(false);
    SlowUart uart;
    dm::sim::Line line(pty.master, 16, uart);
    line.sent(0x13);
    line.sent(0x11);
    line.sent('k');
    // The terminal may hand the characters over in pieces.
    std::string got;
    pollfd ready{pty.terminal, POLLIN, 0};
    while (got.size() < 3 && ::poll(&ready, 1, 10000) > 0) {
        char buffer[8];
        const ssize_t n = ::read(pty.terminal, buffer, sizeof buffer);
        if (n <= 0)
            break;
        got.append(buffer, static_cast<std::size_t>(n));
    }
    EXPECT_EQ(got, "\x13\x11k");
}

} // namespace

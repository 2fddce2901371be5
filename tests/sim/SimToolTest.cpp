// dotmason-sim as a user runs it: the reference firmware on its
// pseudo-terminal, firmware that faults or ends, and ELF files it refuses.

#include "tests/support/LcdProcess.h"
#include "tests/support/ScratchDir.h"

#include <QImage>

#include <gmock/gmock.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <random>
#include <string>

namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

const std::string testAvr = DOTMASON_TEST_AVR;

std::string hexOf(const std::vector<std::uint8_t>& bytes) {
    std::string text;
    char pair[3];
    for (std::uint8_t b : bytes) {
        std::snprintf(pair, sizeof pair, "%02X", b);
        text += pair;
    }
    return text;
}

// The program's whole output (both streams) and exit status.
std::pair<int, std::string> runToEnd(const std::string& arguments) {
    const std::string command = std::string(DOTMASON_SIM) + " --no-window " + arguments + " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    std::string output;
    char buffer[512];
    while (pipe && std::fgets(buffer, sizeof buffer, pipe))
        output += buffer;
    const int status = pipe ? ::pclose(pipe) : -1;
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

struct Counters {
    int seen = 0, done = 0, skipped = 0, horizontal = 0, overruns = 0, overflows = 0;
};

class SimTool : public ScratchDirTest {
protected:
    // Starts the simulator and opens its line as the program does.
    std::string start(std::vector<std::string> options) {
        options.insert(options.begin(), "--no-window");
        sim_ = std::make_unique<dm::test::LcdProcess>(DOTMASON_SIM, options);
        const std::string listening = sim_->waitForLine("Listening on ");
        EXPECT_THAT(listening, StartsWith("Listening on /dev/pts/"));
        return listening.substr(std::string("Listening on ").size());
    }
    // Waits for the firmware's counters (the line printed when they move)
    // to meet the condition; gives them, or nothing when the time is up.
    std::optional<Counters> waitForCounters(const std::function<bool(const Counters&)>& met) {
        for (;;) {
            const std::string line = sim_->waitForLine("Frames: ", 60000);
            Counters c;
            if (line.empty() || std::sscanf(line.c_str(),
                                            "Frames: seen %d, done %d, skipped %d, horizontal "
                                            "%d; overruns %d, overflows %d",
                                            &c.seen, &c.done, &c.skipped, &c.horizontal,
                                            &c.overruns, &c.overflows) != 6)
                return std::nullopt;
            if (met(c))
                return c;
        }
    }
    std::unique_ptr<dm::test::LcdProcess> sim_;
};

TEST_F(SimTool, MissingOrForeignFirmwareIsRefusedWithExit2) {
    writeFile(dir_ / "notes.elf", "not an ELF file at all");
    const struct {
        std::string file;
        const char* message;
    } cases[] = {
        {directory() + "missing.elf", "cannot open"},
        {directory() + "notes.elf", "is not an ELF file"},
        {"/bin/sh", "is not a program for an AVR"},
        {testAvr + "/sim-ends-mega2560.elf", "another AVR core (avr6)"},
    };
    for (const auto& c : cases) {
        const auto [status, output] = runToEnd("--firmware " + c.file);
        EXPECT_EQ(status, 2) << c.file << ": " << output;
        EXPECT_THAT(output, HasSubstr(c.file)) << output;
        EXPECT_THAT(output, HasSubstr(c.message)) << output;
        EXPECT_THAT(output, Not(HasSubstr("Listening on"))) << output;
    }
}

TEST_F(SimTool, AFirmwareFaultStopsTheRunWithThePcAndTheReason) {
    const struct {
        const char* program;
        const char* fault;
    } cases[] = {
        {"sim-nowhere", "Fault: PC 0x6000: a jump to nowhere"},
        {"sim-overflow", "a stack overflow: the stack pointer"},
    };
    for (const auto& c : cases) {
        start({"--firmware", testAvr + "/" + c.program + ".elf"});
        const std::string fault = sim_->waitForLine("Fault: ", 60000);
        EXPECT_THAT(fault, HasSubstr(c.fault)) << sim_->output();
        EXPECT_EQ(sim_->stop(), 3);
    }
}

TEST_F(SimTool, AProgramThatEndsGivesItsVariablesAndUnknownCounters) {
    start({"--firmware", testAvr + "/sim-ends.elf", "--dump", "result", "--dump", "nothing",
           "--dump", "0x100:4"});
    ASSERT_THAT(sim_->waitForLine("The firmware ended", 60000), StartsWith("The firmware ended"))
        << sim_->output();
    EXPECT_EQ(sim_->stop(), 0);
    EXPECT_THAT(sim_->output(), HasSubstr("  result: 01 04 07 0A\n"));
    EXPECT_THAT(sim_->output(), HasSubstr("  nothing: not known (no symbol nothing)\n"));
    // The only variable, so the first of RAM after the registers.
    EXPECT_THAT(sim_->output(), HasSubstr("  0x100:4: 01 04 07 0A\n"));
    EXPECT_THAT(sim_->output(),
                HasSubstr("frames seen by the firmware: not known (no symbol frames_seen)"));
    EXPECT_THAT(sim_->output(), HasSubstr("overruns on the line: 0"));
}

TEST_F(SimTool, TheUartOutputIsWrittenByTheOneWriterAndItsFaultIsNamed) {
    const std::string out = directory() + "missing/uart.bin";
    const auto [status, output] =
        runToEnd("--firmware " + testAvr + "/sim-ends.elf --uart-out " + out);
    EXPECT_NE(status, 0);
    EXPECT_THAT(output, HasSubstr("dotmason-sim: Cannot create file \"" + out +
                                  "\". No such file or directory"));
}

// The frames as the program sends them, straight on the line.
TEST_F(SimTool, TheFirmwareResynchronisesAndResolvesGrownFields) {
    const std::string png = directory() + "lcd.png";
    const std::string eeprom = directory() + "eeprom.bin";
    dm::test::ProgramEnd program(start({"--png", png, "--eeprom-file", eeprom}));

    std::minstd_rand random(26);
    std::string noise;
    for (int i = 0; i < 600; ++i)
        noise += static_cast<char>(random() & 0xFF);
    program.send(noise + "@14000000801]FF818181818181FF");
    const auto afterNoise = waitForCounters([](const Counters& c) { return c.done >= 1; });
    ASSERT_TRUE(afterNoise) << sim_->output();

    // A 256-pixel-wide picture needs a 3-digit width, and a buffer of 300 a
    // 3-digit buffer field on a board whose buffer is 64: no cut fits, so
    // each is skipped to its end rather than drawn.
    program.send("@040000010001]" + std::string(512, 'A'));
    program.send("@112C10000801]" + std::string(16, 'F'));
    // The horizontal layout's chunk delimiter shows after 32 bytes: ignored.
    program.send("@24000000040]" + std::string(64, '1') + "]" + std::string(64, '2') + "]");
    program.send("@04000000101]FF"); // a last frame (column 0 again), so all before it have ended
    const auto last =
        waitForCounters([&](const Counters& c) { return c.done == afterNoise->done + 1; });
    ASSERT_TRUE(last) << sim_->output();
    EXPECT_EQ(last->skipped, afterNoise->skipped + 2);
    EXPECT_EQ(last->horizontal, afterNoise->horizontal + 1);
    EXPECT_EQ(last->overruns + last->overflows, 0);

    const QImage shown(QString::fromStdString(png));
    ASSERT_EQ(shown.size(), QSize(128, 64));
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 128; ++x) {
            const bool box = x < 8 && y < 8 && (x == 0 || x == 7 || y == 0 || y == 7);
            EXPECT_EQ(qGray(shown.pixel(x, y)) < 128, box) << x << "," << y;
        }
    EXPECT_EQ(fileText(eeprom).substr(0, 64), std::string(64, '\xFF'));
}

// A sender that goes quiet in the middle of an EEPROM write: after 2 s of
// the chip's time the frame ends, what arrived is stored, and the next frame
// is read as usual.
TEST_F(SimTool, AFrameWhoseSenderGoesQuietEndsAndKeepsWhatArrived) {
    const std::string eeprom = directory() + "eeprom.bin";
    dm::test::ProgramEnd program(start({"--eeprom-file", eeprom}));
    program.send("@24001000040]0102030405060708090A");
    const auto paused = waitForCounters([](const Counters& c) { return c.skipped == 1; });
    ASSERT_TRUE(paused) << sim_->output();
    EXPECT_EQ(paused->done, 0);
    EXPECT_EQ(fileText(eeprom).substr(0x100, 11),
              std::string("\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0A\xFF"));
    program.send("@14000000101]FF");
    ASSERT_TRUE(waitForCounters([](const Counters& c) { return c.done == 1; })) << sim_->output();
}

// On a board built for a buffer of 300 the grown buffer field "12C" is its
// own, and only one cut of the digits fits the display.
TEST_F(SimTool, AGrownFieldIsReadTheOneWayThatFitsTheBoard) {
    const std::string png = directory() + "lcd.png";
    dm::test::ProgramEnd program(start({"--firmware", DOTMASON_FIRMWARE_BUFFER300, "--png", png}));
    program.send("@112C10000801]" + std::string(16, 'F'));
    const auto counters = waitForCounters([](const Counters& c) { return c.done == 1; });
    ASSERT_TRUE(counters) << sim_->output();
    EXPECT_EQ(counters->skipped, 0);
    const QImage shown(QString::fromStdString(png));
    ASSERT_EQ(shown.size(), QSize(128, 64));
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 128; ++x)
            EXPECT_EQ(qGray(shown.pixel(x, y)) < 128, x >= 16 && x < 24 && y < 8) << x << "," << y;
}

// At 250000 baud a page of 64 bytes arrives in 5.1 ms, less than the page's
// write cycle and transfer: the firmware falls behind the line, so only flow
// control keeps the ring buffer from overflowing.
TEST_F(SimTool, FlowControlKeepsAFastEepromWriteWholeAndWithoutItTheRingOverflows) {
    std::vector<std::uint8_t> bytes(4096);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>(i * 7 + i / 256);
    const std::string message = "@24000001000]" + hexOf(bytes);
    for (bool flowControl : {true, false}) {
        SCOPED_TRACE(flowControl ? "XON/XOFF" : "no flow control");
        const std::string eeprom = directory() + "eeprom.bin";
        std::filesystem::remove(eeprom);
        dm::test::ProgramEnd program(start({"--firmware", DOTMASON_FIRMWARE_250K, "--baud",
                                            "250000", "--eeprom-file", eeprom}),
                                     flowControl);
        program.send(message);
        if (flowControl) {
            const auto counters = waitForCounters([](const Counters& c) { return c.done == 1; });
            ASSERT_TRUE(counters) << sim_->output();
            EXPECT_EQ(counters->overruns, 0);
            EXPECT_EQ(counters->overflows, 0);
            const std::string stored = fileText(eeprom);
            ASSERT_EQ(stored.size(), 32768u);
            EXPECT_EQ(stored.substr(0, 4096), std::string(bytes.begin(), bytes.end()));
        } else {
            ASSERT_TRUE(waitForCounters([](const Counters& c) { return c.overflows > 0; }))
                << sim_->output();
        }
        EXPECT_EQ(sim_->stop(), 0);
        EXPECT_THAT(sim_->output(), HasSubstr("overruns on the line: 0"));
        if (flowControl) {
            EXPECT_THAT(sim_->output(), Not(HasSubstr("XOFFs from the firmware: 0\n")));
        }
    }
}

} // namespace

// The 24LC256 at its bus: page writes that wrap, the write cycle that
// answers no acknowledge, sequential reads and the file behind it.

#include "sim/Eeprom24.h"

#include "base/Error.h"
#include "tests/support/ScratchDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <vector>

namespace {

using dm::sim::Eeprom24;

// Bit 0 of the address byte selects the direction: 0 writes, 1 reads.
constexpr std::uint8_t writeAddress = 0xA0;
constexpr std::uint8_t readAddress = 0xA1;

// Gives false when the chip does not answer, as during a write cycle. The address goes high byte
// first, and the cycle for the bytes sent counts from the stop.
bool writeBytes(Eeprom24& chip, std::uint16_t address, const std::vector<std::uint8_t>& bytes,
                std::uint64_t now) {
    if (!chip.start(writeAddress, now))
        return false;
    chip.write(static_cast<std::uint8_t>(address >> 8));
    chip.write(static_cast<std::uint8_t>(address));
    for (std::uint8_t b : bytes)
        chip.write(b);
    chip.stop(now);
    return true;
}

// The address is set by a write that carries no data; the repeated start then turns to reading
// with no stop between. The chip must not be in a write cycle at this time.
std::vector<std::uint8_t> readBytes(Eeprom24& chip, std::uint16_t address, int count,
                                    std::uint64_t now) {
    std::vector<std::uint8_t> out;
    EXPECT_TRUE(chip.start(writeAddress, now));
    chip.write(static_cast<std::uint8_t>(address >> 8));
    chip.write(static_cast<std::uint8_t>(address));
    EXPECT_TRUE(chip.start(readAddress, now)); // repeated start
    for (int i = 0; i < count; ++i)
        out.push_back(chip.read());
    chip.stop(now);
    return out;
}

TEST(Eeprom24, AnswersOnlyItsOwnAddress) {
    Eeprom24 chip;
    EXPECT_FALSE(chip.start(0xA2, 0));
    EXPECT_FALSE(chip.write(1));
    EXPECT_TRUE(chip.start(writeAddress, 0));
}

TEST(Eeprom24, APageWriteWrapsAtTheEndOfItsPage) {
    Eeprom24 chip;
    // Pages are 64 bytes, so this one spans 0x100 to 0x13F. Four bytes fit from 0x13C on; the
    // fifth and sixth go back to 0x100 and 0x101.
    ASSERT_TRUE(writeBytes(chip, 0x13C, {1, 2, 3, 4, 5, 6}, 0));
    const auto& m = chip.memory();
    EXPECT_EQ((std::vector<std::uint8_t>(m.begin() + 0x13C, m.begin() + 0x140)),
              (std::vector<std::uint8_t>{1, 2, 3, 4}));
    EXPECT_EQ(m[0x100], 5);
    EXPECT_EQ(m[0x101], 6);
    EXPECT_EQ(m[0x140], 0xFF); // the next page is untouched
    EXPECT_EQ(chip.bytesWritten(), 6u);
}

TEST(Eeprom24, TheWriteCycleAnswersNoAcknowledge) {
    Eeprom24 chip;
    ASSERT_TRUE(writeBytes(chip, 0, {7}, 1000));
    // The cycle runs from the stop at 1000: its last microsecond is still refused, the one after
    // it is answered.
    EXPECT_FALSE(chip.start(writeAddress, 1000 + Eeprom24::writeCycleMicroseconds - 1));
    EXPECT_FALSE(chip.start(readAddress, 1001));
    EXPECT_EQ(chip.busyRefusals(), 2u);
    EXPECT_TRUE(chip.start(writeAddress, 1000 + Eeprom24::writeCycleMicroseconds));
    chip.stop(1000 + Eeprom24::writeCycleMicroseconds);
    // An address alone (the start of a read) programs nothing and costs no cycle.
    EXPECT_TRUE(chip.start(writeAddress, 6001));
}

TEST(Eeprom24, SequentialReadsCrossPagesAndWrapAtTheEnd) {
    Eeprom24 chip;
    ASSERT_TRUE(writeBytes(chip, 0x7FFF, {0x11}, 0));
    // The times are spaced so that the cycle of one write is over before the next start.
    ASSERT_TRUE(writeBytes(chip, 0x0000, {0x22}, 10000));
    EXPECT_EQ(readBytes(chip, 0x7FFF, 2, 20000), (std::vector<std::uint8_t>{0x11, 0x22}));
    // 0x003F ends a page. Wrapping inside that page would return the 0x22 at address 0, so the
    // second 0xFF shows the read going on to 0x0040.
    EXPECT_EQ(readBytes(chip, 0x003F, 2, 20000), (std::vector<std::uint8_t>{0xFF, 0xFF}));
}

class Eeprom24File : public ScratchDirTest {};

TEST_F(Eeprom24File, KeepsTheContentsAcrossRuns) {
    const std::string file = directory() + "eeprom.bin";
    {
        Eeprom24 chip(file);
        ASSERT_TRUE(writeBytes(chip, 100, {9, 8, 7}, 0));
    }
    // The first chip is gone by now, so the bytes can only come from the file.
    Eeprom24 again(file);
    EXPECT_EQ(again.memory()[100], 9);
    EXPECT_EQ(again.memory()[102], 7);
    EXPECT_EQ(again.memory()[103], 0xFF);
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    // The stream is opened at its end, so the position is the size: the whole 32 KiB, not just the
    // three bytes written.
    EXPECT_EQ(in.tellg(), 32768);
}

TEST_F(Eeprom24File, OfAnotherSizeIsRefused) {
    const std::string file = directory() + "short.bin";
    writeFile(file, "abc");
    try {
        Eeprom24 chip(file);
        FAIL() << "a 3-byte file was taken";
    } catch (const dm::Error& e) {
        EXPECT_NE(std::string(e.what()).find("short.bin"), std::string::npos) << e.what();
    }
}

} // namespace

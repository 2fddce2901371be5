#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace dm::sim {

// A 24LC256-type I2C EEPROM as its bus sees it: 32 KB behind a two-byte
// address, written a 64-byte page at a time. A write past the page's end
// wraps to the page's start; after the stop that ends a write, the chip
// spends its write cycle programming and answers no acknowledge meanwhile.
// Times are in microseconds on the simulated clock.
class Eeprom24 {
public:
    static constexpr std::size_t size = 32768;
    static constexpr std::size_t pageSize = 64;
    static constexpr std::uint8_t busAddress = 0x50;
    static constexpr std::uint64_t writeCycleMicroseconds = 5000;

    // Erased contents, or the file's when it exists. With a file, every
    // finished write cycle is written through to it. Throws dm::Error naming
    // the file when it cannot be read or written or is not 32768 bytes.
    explicit Eeprom24(std::string file = {});

    // A start (or repeated start) with the address byte (7-bit address and
    // the read bit): whether the chip acknowledges.
    bool start(std::uint8_t addressByte, std::uint64_t now);
    // A byte written by the master: whether the chip acknowledges.
    bool write(std::uint8_t byte);
    // The next byte of a read.
    std::uint8_t read();
    void stop(std::uint64_t now);

    const std::vector<std::uint8_t>& memory() const { return memory_; }
    std::uint64_t bytesWritten() const { return bytesWritten_; }
    std::uint64_t busyRefusals() const { return busyRefusals_; }

private:
    void commit(std::uint64_t now);
    void save(std::size_t from, std::size_t count);

    std::string file_;
    std::vector<std::uint8_t> memory_;
    bool selected_ = false;
    bool reading_ = false;
    int addressBytes_ = 0; // of the two that follow a write's address byte
    std::uint16_t pointer_ = 0;
    std::array<std::optional<std::uint8_t>, pageSize> latch_{};
    std::uint16_t latchPage_ = 0;
    std::uint64_t busyUntil_ = 0;
    std::uint64_t bytesWritten_ = 0;
    std::uint64_t busyRefusals_ = 0;
};

} // namespace dm::sim

/*
 * Plays the bus side of an I2C EEPROM on a byte array and, when a path is given, a file kept in
 * step with it. A start selects the chip and fixes the direction; write then takes two address
 * bytes and gathers data in a page latch, while read hands out bytes from the pointer. The stop
 * moves the latch into memory and sets the busy time that later starts are checked against.
 */
#include "sim/Eeprom24.h"

#include "base/Error.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

namespace dm::sim {

Eeprom24::Eeprom24(std::string file) : file_(std::move(file)), memory_(size, 0xFF) {
    if (file_.empty())
        return;
    std::ifstream in(file_, std::ios::binary);
    if (in) {
        const std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
        if (bytes.size() != size)
            throw Error(file_ + ": an EEPROM file holds 32768 bytes, this one " +
                        std::to_string(bytes.size()));
        std::memcpy(memory_.data(), bytes.data(), size);
    }
    // Runs after a load too, so a path that cannot be written throws here and not at the first
    // commit.
    save(0, size);
}

bool Eeprom24::start(std::uint8_t addressByte, std::uint64_t now) {
    const bool repeated = selected_;
    selected_ = false;
    if ((addressByte >> 1) != busAddress)
        return false;
    if (now < busyUntil_) {
        ++busyRefusals_;
        return false;
    }
    // A write that a repeated start interrupts programs nothing.
    if (repeated)
        latch_.fill(std::nullopt);
    selected_ = true;
    reading_ = addressByte & 1;
    // A read counts both address bytes as seen and keeps pointer_: writing 0x12 0x34 and then a
    // repeated start reads on from 0x1234.
    addressBytes_ = reading_ ? 2 : 0;
    return true;
}

bool Eeprom24::write(std::uint8_t byte) {
    if (!selected_ || reading_)
        return false;
    if (addressBytes_ == 0) {
        // Dropping bit 15 keeps the pointer below 32768, so 0x92 0x34 also means 0x1234.
        pointer_ = static_cast<std::uint16_t>((byte & 0x7F) << 8);
        ++addressBytes_;
        return true;
    }
    if (addressBytes_ == 1) {
        pointer_ = static_cast<std::uint16_t>(pointer_ | byte);
        ++addressBytes_;
        latch_.fill(std::nullopt);
        // Pointer 0x1234 gives page 0x1200, and its first data byte goes to latch slot 52.
        latchPage_ = static_cast<std::uint16_t>(pointer_ & ~(pageSize - 1));
        return true;
    }
    latch_[pointer_ % pageSize] = byte;
    // Within the page only: the chip's address counter wraps at the page.
    pointer_ = static_cast<std::uint16_t>(latchPage_ | ((pointer_ + 1) % pageSize));
    return true;
}

std::uint8_t Eeprom24::read() {
    if (!selected_ || !reading_)
        return 0xFF;
    const std::uint8_t byte = memory_[pointer_];
    pointer_ = static_cast<std::uint16_t>((pointer_ + 1) % size);
    return byte;
}

void Eeprom24::stop(std::uint64_t now) {
    if (selected_ && !reading_)
        commit(now);
    selected_ = false;
}

void Eeprom24::commit(std::uint64_t now) {
    bool any = false;
    for (std::size_t i = 0; i < pageSize; ++i)
        if (latch_[i]) {
            memory_[latchPage_ + i] = *latch_[i];
            ++bytesWritten_;
            any = true;
        }
    latch_.fill(std::nullopt);
    // A write of the address alone leaves the latch empty, so it costs no write cycle and no file
    // access.
    if (!any)
        return;
    busyUntil_ = now + writeCycleMicroseconds;
    save(latchPage_, pageSize);
}

void Eeprom24::save(std::size_t from, std::size_t count) {
    if (file_.empty())
        return;
    // Opening with in and out keeps the file's other bytes, where out alone would empty it.
    std::fstream out(file_, std::ios::binary | std::ios::in | std::ios::out);
    if (!out)
        out.open(file_, std::ios::binary | std::ios::out | std::ios::trunc);
    out.seekp(static_cast<std::streamoff>(from));
    out.write(reinterpret_cast<const char*>(memory_.data() + from),
              static_cast<std::streamsize>(count));
    out.flush();
    if (!out)
        throw Error("cannot write " + file_ + ": " + std::strerror(errno));
}

} // namespace dm::sim

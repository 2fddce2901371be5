#include "sim/Ks0108.h"

namespace dm::sim {

std::optional<std::uint8_t> Ks0108::pins(const Ks0108Pins& pins, std::uint64_t now) {
    if (!pins.reset) {
        for (Half& half : halves_) {
            half.on = false;
            half.startLine = 0;
        }
        changed_ = true;
    }
    const bool rising = pins.e && !last_.e;
    const bool falling = !pins.e && last_.e;
    if (rising && pins.rw) {
        // Both halves selected on a read would fight over the bus; the left
        // one is taken.
        if (pins.cs1)
            driving_ = read(halves_[0], pins.rs, now);
        else if (pins.cs2)
            driving_ = read(halves_[1], pins.rs, now);
    }
    if (!pins.e || !pins.rw)
        driving_.reset();
    if (falling && !last_.rw) {
        // The bus as it stood while E was high is what latches.
        const std::uint8_t value = last_.data;
        if (!last_.cs1 && !last_.cs2)
            ++unselectedWrites_;
        if (last_.cs1)
            write(halves_[0], last_.rs, value, now);
        if (last_.cs2)
            write(halves_[1], last_.rs, value, now);
    }
    last_ = pins;
    return driving_;
}

void Ks0108::write(Half& half, bool data, std::uint8_t value, std::uint64_t now) {
    ++writes_;
    if (now < half.busyUntil) {
        ++busyWrites_;
        return;
    }
    half.busyUntil = now + busyNanoseconds;
    if (data) {
        half.ram[half.page][half.column] = value;
        half.column = (half.column + 1) % 64;
        changed_ = true;
    } else if ((value & 0xFE) == 0x3E) {
        half.on = value & 1;
        changed_ = true;
    } else if ((value & 0xC0) == 0x40) {
        half.column = value & 0x3F;
    } else if ((value & 0xF8) == 0xB8) {
        half.page = value & 0x07;
    } else if ((value & 0xC0) == 0xC0) {
        half.startLine = value & 0x3F;
        changed_ = true;
    }
}

std::uint8_t Ks0108::read(Half& half, bool data, std::uint64_t now) {
    if (!data)
        return static_cast<std::uint8_t>((now < half.busyUntil ? 0x80 : 0) | (half.on ? 0 : 0x20));
    // A data read gives the latch, then fills it from the address and moves
    // on: the first read after setting an address is a dummy.
    const std::uint8_t value = half.output;
    half.output = half.ram[half.page][half.column];
    half.column = (half.column + 1) % 64;
    return value;
}

bool Ks0108::pixel(int x, int y) const {
    const Half& half = halves_[x >= 64 ? 1 : 0];
    if (!half.on)
        return false;
    const int line = (y + half.startLine) % height;
    return (half.ram[line / 8][x % 64] >> (line % 8)) & 1;
}

bool Ks0108::takeChanged() {
    const bool changed = changed_;
    changed_ = false;
    return changed;
}

} // namespace dm::sim

#pragma once

#include <cstdint>
#include <string>

namespace dm {

// Upper-case hexadecimal, left-padded with "0" to at least minDigits and never
// cut. A negative value is written as the 8 digits of its two's complement.
std::string intToHex(std::int32_t value, int minDigits);

// Appends a byte as exactly two upper-case hexadecimal digits.
inline void appendHexByte(std::string& out, std::uint8_t byte) {
    static constexpr char digits[] = "0123456789ABCDEF";
    out += digits[byte >> 4];
    out += digits[byte & 0x0F];
}

} // namespace dm

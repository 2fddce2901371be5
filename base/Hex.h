#pragma once

#include <cstdint>
#include <string>

namespace dm {

// The digits of every hexadecimal text the program writes.
inline constexpr char kHexDigits[] = "0123456789ABCDEF";

// The two digits of every byte side by side, for loops that write millions.
struct HexPairs {
    char digits[512];
    constexpr HexPairs() : digits() {
        for (int b = 0; b < 256; ++b) {
            digits[2 * b] = kHexDigits[b >> 4];
            digits[2 * b + 1] = kHexDigits[b & 15];
        }
    }
    // The byte's two upper-case digits (not a terminated string).
    const char* of(std::uint8_t byte) const { return digits + 2 * byte; }
};
inline constexpr HexPairs kHexPairs;

// The value of a hexadecimal digit of either case, or -1 for any other character.
constexpr int hexDigitValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// Upper-case hexadecimal, left-padded with "0" to at least minDigits and never
// cut. A negative value is written as the 8 digits of its two's complement.
std::string intToHex(std::int32_t value, int minDigits);

// Appends a byte as exactly two upper-case hexadecimal digits.
inline void appendHexByte(std::string& out, std::uint8_t byte) {
    out.append(kHexPairs.of(byte), 2);
}

} // namespace dm

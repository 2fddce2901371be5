/*
 * Writes integers as hexadecimal text, collecting the digits lowest first and reversing them at
 * the end.
 */
#include "base/Hex.h"

namespace dm {

std::string intToHex(std::int32_t value, int minDigits) {
    auto bits = static_cast<std::uint32_t>(value);
    std::string reversed;
    // Runs at least once, so 0 gives "0".
    do {
        reversed += kHexDigits[bits & 0x0F];
        bits >>= 4;
    } while (bits != 0);
    while (static_cast<int>(reversed.size()) < minDigits)
        reversed += '0';
    return {reversed.rbegin(), reversed.rend()};
}

} // namespace dm

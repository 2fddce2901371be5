#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace dm {

// Reads the text of an edit as a signed 32-bit integer: optional leading blanks
// and sign, then decimal digits, or hexadecimal digits after "$", "x", "X",
// "0x" or "0X". Nothing may follow the digits.
std::optional<std::int32_t> tryStrToInt(std::string_view text);

// As tryStrToInt, but throws dm::Error "'<text>' is not a valid integer value".
std::int32_t strToInt(std::string_view text);

} // namespace dm

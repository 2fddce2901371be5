#pragma once

#include "base/Hex.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace dm {

// The commands a frame carries in the digit after its start text.
enum class Command : char {
    LcdWrite = '0',
    LcdWriteCleared = '1',
    EepromWrite = '2',
    EepromToLcd = '3',
};

std::optional<Command> commandOf(char digit);
const char* commandName(Command command); // "LCD write", ...

// One hex field of a frame: its name in reports and the digits it usually
// takes (the sender pads to that width, and sends a larger value in full).
struct FieldFormat {
    const char* name;
    int width;
};

// The fields that follow the command digit, in frame order.
std::span<const FieldFormat> fieldsOf(Command command);

// Named positions in a reading's values.
namespace field {
constexpr std::size_t buffer = 0;
constexpr std::size_t lcdX = 1, lcdY = 2, lcdWidth = 3, lcdHeight = 4;
constexpr std::size_t eepromAddress = 1, eepromCount = 2;
constexpr std::size_t copyAddress = 1, copyX = 2, copyY = 3;
} // namespace field

// One way of cutting the digits between the delimiters into the fields.
struct FieldReading {
    std::vector<std::int64_t> values; // 32-bit two's complement, as sent
    std::vector<int> lengths;         // digits of each field
};

// Every cut of the digits into the command's fields that the sender could
// have produced: each field at least its usual width and at most 8 digits, and
// a field longer than its usual width never starting with "0" (only a value
// that needs the digits makes a field grow). Digits must be hex digits.
std::vector<FieldReading> possibleReadings(Command command, std::string_view digits);

// How firmware that takes every field at its usual width reads the digits:
// the values it finds (missing digits read as nothing, so fewer values) and
// the digits it leaves over, which it then takes as data.
struct FixedWidthReading {
    std::vector<std::int64_t> values;
    std::string_view leftOver;
};
FixedWidthReading fixedWidthReading(Command command, std::string_view digits);

// "buffer 64, X 0, Y 0, width 128, height 8": the values in decimal with the
// names of the command's fields.
std::string describeFields(Command command, std::span<const std::int64_t> values);

// "buffer, X, Y, width and height": the names of the command's fields.
std::string fieldNames(Command command);

} // namespace dm

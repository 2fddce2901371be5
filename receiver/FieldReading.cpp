/*
 * Splits the hex digits after a command into its fields and puts the result into words. A field
 * may run wider than its minimum width, so one string can have several readings:
 * possibleReadings() finds them all by backtracking, while fixedWidthReading() cuts strictly at
 * the minimum widths. Both take the widths from fieldsOf(), which also supplies the names for the
 * texts.
 */
#include "receiver/FieldReading.h"

#include <array>

namespace dm {

namespace {

// Eight hex digits fill the 32 bits that hexValue() collects; a ninth would push the first one
// out.
constexpr int maxFieldDigits = 8;

// The widths as the firmware reads them, written here again rather than taken
// from the frames the program builds (link/Frames): the receiver checks the
// sender, so a change of the sender's widths must show up as a warning here
// instead of silently moving both ends together.
constexpr std::array lcdWriteFields{FieldFormat{"buffer", 2}, FieldFormat{"X", 2},
                                    FieldFormat{"Y", 2}, FieldFormat{"width", 2},
                                    FieldFormat{"height", 2}};
constexpr std::array eepromWriteFields{FieldFormat{"buffer", 2}, FieldFormat{"address", 4},
                                       FieldFormat{"byte count", 4}};
constexpr std::array eepromToLcdFields{FieldFormat{"buffer", 2}, FieldFormat{"address", 4},
                                       FieldFormat{"X", 2}, FieldFormat{"Y", 2}};

// The digits are read as a 32-bit two's complement number, so FFFFFFFF gives -1 and 7FFFFFFF the
// largest value.
std::int64_t hexValue(std::string_view digits) {
    std::uint32_t value = 0;
    for (char c : digits)
        value = value << 4 | static_cast<std::uint32_t>(hexDigitValue(c));
    return static_cast<std::int32_t>(value);
}

// Tries each length the field at `next` can have and recurses for the rest, shorter lengths first.
// For an EEPROM write, 00100010000 gives two readings: 00, 1000, 10000 and 00, 10001, 0000.
void cut(std::span<const FieldFormat> formats, std::string_view digits, std::size_t next,
         FieldReading& partial, std::vector<FieldReading>& out) {
    // A split counts only if it uses up every digit.
    if (next == formats.size()) {
        if (digits.empty())
            out.push_back(partial);
        return;
    }
    // The later fields need at least their minimum widths, which limits how far this one may
    // stretch. With too few digits the loop does not run and no reading results.
    int needAfter = 0;
    for (std::size_t i = next + 1; i < formats.size(); ++i)
        needAfter += formats[i].width;
    const int available = static_cast<int>(digits.size()) - needAfter;
    for (int length = formats[next].width; length <= std::min(available, maxFieldDigits);
         ++length) {
        // Zeros only pad a number up to its minimum width, so a longer field cannot start with
        // one. Still longer cuts start with the same digit, hence break.
        if (length > formats[next].width && digits[0] == '0')
            break;
        const std::string_view text = digits.substr(0, static_cast<std::size_t>(length));
        partial.values.push_back(hexValue(text));
        partial.lengths.push_back(length);
        cut(formats, digits.substr(static_cast<std::size_t>(length)), next + 1, partial, out);
        // Undoes this choice, so that the next length starts from the same earlier fields.
        partial.values.pop_back();
        partial.lengths.pop_back();
    }
}

} // namespace

std::optional<Command> commandOf(char digit) {
    // The cast keeps the character's code, so '2' becomes the enumerator with the value '2', not
    // 2.
    if (digit >= '0' && digit <= '3')
        return static_cast<Command>(digit);
    return std::nullopt;
}

const char* commandName(Command command) {
    switch (command) {
    case Command::LcdWrite:
        return "LCD write";
    case Command::LcdWriteCleared:
        return "LCD write, cleared first";
    case Command::EepromWrite:
        return "EEPROM write";
    case Command::EepromToLcd:
        break;
    }
    return "EEPROM to LCD";
}

// The spans point to constants of static lifetime and stay valid after the return.
std::span<const FieldFormat> fieldsOf(Command command) {
    switch (command) {
    case Command::LcdWrite:
    case Command::LcdWriteCleared:
        return lcdWriteFields;
    case Command::EepromWrite:
        return eepromWriteFields;
    case Command::EepromToLcd:
        break;
    }
    return eepromToLcdFields;
}

std::vector<FieldReading> possibleReadings(Command command, std::string_view digits) {
    std::vector<FieldReading> out;
    // hexValue() has no way to report a bad digit, so one such character means no readings at all.
    for (char c : digits)
        if (hexDigitValue(c) < 0)
            return out;
    FieldReading partial;
    cut(fieldsOf(command), digits, 0, partial, out);
    return out;
}

FixedWidthReading fixedWidthReading(Command command, std::string_view digits) {
    FixedWidthReading reading;
    for (const FieldFormat& format : fieldsOf(command)) {
        const auto width = static_cast<std::size_t>(format.width);
        // Stops at the first field that is cut short, so there may be fewer values than fields.
        // The digits 00100010000 of an EEPROM write give 00, 1000, 1000 and leave 0 over.
        if (digits.size() < width)
            break;
        reading.values.push_back(hexValue(digits.substr(0, width)));
        digits.remove_prefix(width);
    }
    reading.leftOver = digits;
    return reading;
}

std::string describeFields(Command command, std::span<const std::int64_t> values) {
    std::string text;
    const std::span<const FieldFormat> formats = fieldsOf(command);
    // Stops at the shorter list, as a fixed-width reading can lack its last fields. Values come
    // out in decimal: "buffer 0, address 4096".
    for (std::size_t i = 0; i < values.size() && i < formats.size(); ++i) {
        if (i)
            text += ", ";
        text += formats[i].name;
        text += ' ';
        text += std::to_string(values[i]);
    }
    return text;
}

std::string fieldNames(Command command) {
    std::string text;
    const std::span<const FieldFormat> formats = fieldsOf(command);
    for (std::size_t i = 0; i < formats.size(); ++i) {
        // The last name is joined with "and": "buffer, address and byte count".
        if (i)
            text += i + 1 == formats.size() ? " and " : ", ";
        text += formats[i].name;
    }
    return text;
}

} // namespace dm

/*
 * Parses integers left to right: blanks, sign, base prefix, then digits added up in 64 bits under
 * a 32-bit limit. strToInt turns an empty result into an error.
 */
#include "base/IntText.h"

#include "base/Error.h"
#include "base/Hex.h"

#include <string>

namespace dm {

namespace {

int digitValue(char c, int base) {
    const int v = hexDigitValue(c);
    // The -1 of a non-digit is below either base and passes through; "A" in base 10 has the value
    // 10 and is refused.
    return v < base ? v : -1;
}

} // namespace

std::optional<std::int32_t> tryStrToInt(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    int base = 10;
    if (i < text.size() && (text[i] == '$' || text[i] == 'x' || text[i] == 'X')) {
        base = 16;
        ++i;
    } else if (i + 1 < text.size() && text[i] == '0' &&
               (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    // Refuses texts without digits, such as "", "-" or "0x".
    if (i == text.size())
        return std::nullopt;
    // The magnitude may reach 2^31 only for a negative value.
    const std::int64_t limit = negative ? std::int64_t{1} << 31 : (std::int64_t{1} << 31) - 1;
    std::int64_t value = 0;
    for (; i < text.size(); ++i) {
        const int d = digitValue(text[i], base);
        if (d < 0)
            return std::nullopt;
        value = value * base + d;
        // Checked after each digit, so the 64-bit value cannot overflow however long the text is.
        // "-2147483648" fits, "$80000000" does not.
        if (value > limit)
            return std::nullopt;
    }
    return static_cast<std::int32_t>(negative ? -value : value);
}

std::int32_t strToInt(std::string_view text) {
    if (auto value = tryStrToInt(text))
        return *value;
    throw Error(formatMessage("'%s' is not a valid integer value", text));
}

} // namespace dm

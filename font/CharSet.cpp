/*
 * Converts between written character sets, UTF-8 text and sorted lists of code points. A written
 * set is cut at its commas, and each code passes through checkedCode, which turns what readCode
 * cannot read into an Error naming the item. A text goes through decodeUtf8 first and then loses
 * its control characters. Both paths end in sortDistinct, and charSetText relies on that order to
 * find its ranges. Nothing is shared between calls.
 */
#include "font/CharSet.h"

#include "base/Error.h"

#include <algorithm>
#include <cstdio>
#include <optional>

namespace dm::font {

namespace {

std::string_view trimSpaces(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

// Letters get their value before the base is checked: 'a' becomes 10, which base 16 accepts and
// base 10 turns into -1.
int digitValue(char c, int base) {
    int v = -1;
    if (c >= '0' && c <= '9')
        v = c - '0';
    else if (c >= 'a' && c <= 'f')
        v = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
        v = c - 'A' + 10;
    return v < base ? v : -1;
}

// A code in one of the three spellings, or nothing when it is none of them.
// Values past U+10FFFF are kept (saturated) so the caller can name them.
std::optional<std::uint64_t> readCode(std::string_view text) {
    int base = 10;
    // Something must follow the prefix: a bare "0x" stays decimal and is refused at its 'x'.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    } else if (text.size() > 2 && (text[0] == 'U' || text[0] == 'u') && text[1] == '+') {
        base = 16;
        text.remove_prefix(2);
    }
    if (text.empty())
        return std::nullopt;
    std::uint64_t value = 0;
    for (char c : text) {
        const int d = digitValue(c, base);
        if (d < 0)
            return std::nullopt;
        // The cap at 2^40 is applied after each digit, so the next step stays below 2^45 and
        // cannot overflow however long the number is. A capped value remains far above
        // kMaxCodePoint.
        value = std::min<std::uint64_t>(
            value * static_cast<unsigned>(base) + static_cast<unsigned>(d), std::uint64_t{1} << 40);
    }
    return value;
}

std::string quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

char32_t checkedCode(std::string_view item, std::string_view code) {
    const std::optional<std::uint64_t> value = readCode(code);
    if (!value)
        throw Error("The character set item " + quoted(item) + " has " + quoted(code) +
                    ", which is no character code (decimal, 0x hex or U+XXXX)");
    // The range is checked while the value is still 64 bits wide; narrowed first, the cap of 2^40
    // would become character 0.
    if (*value > kMaxCodePoint)
        throw Error("The character set item " + quoted(item) + " names " + std::string(code) +
                    ", above U+10FFFF, the last Unicode character");
    return static_cast<char32_t>(*value);
}

// std::unique drops only equal neighbours, so the sort has to come first.
void sortDistinct(CharSet& set) {
    std::sort(set.begin(), set.end());
    set.erase(std::unique(set.begin(), set.end()), set.end());
}

} // namespace

CharSet parseCharSet(std::string_view text) {
    CharSet set;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = text.find(',', start);
        const std::string_view item = trimSpaces(
            text.substr(start, comma == std::string_view::npos ? text.npos : comma - start));
        // A trailing comma also ends here: after "65," the next item starts at the end of the text
        // and is empty.
        if (item.empty())
            throw Error(text.find_first_not_of(" \t") == std::string_view::npos
                            ? std::string("The character set is empty")
                            : "The character set " + quoted(text) + " has an empty item");
        // The dash of a range is the first one after the first character, so
        // "U+0020-U+007E" splits where expected.
        const std::size_t dash = item.find('-', 1);
        // A leading dash is not taken for a range, so "-5" is read as a single code and refused.
        if (dash == std::string_view::npos) {
            set.push_back(checkedCode(item, item));
        } else {
            const char32_t first = checkedCode(item, trimSpaces(item.substr(0, dash)));
            // Everything after the first dash belongs to the last code, so "1-2-3" fails on "2-3"
            // and "65-" fails on an empty code.
            const char32_t last = checkedCode(item, trimSpaces(item.substr(dash + 1)));
            if (last < first)
                throw Error("The character range " + quoted(item) +
                            " is reversed: its first code is above its last");
            for (char32_t c = first;; ++c) {
                set.push_back(c);
                if (c == last)
                    break;
            }
        }
        if (comma == std::string_view::npos)
            break;
        start = comma + 1;
    }
    // Items may overlap or come in any order: "68,65-70" gives the six codes 65 to 70.
    sortDistinct(set);
    return set;
}

std::u32string decodeUtf8(std::string_view utf8) {
    std::u32string out;
    // A character takes at least one byte, so the byte count is enough room.
    out.reserve(utf8.size());
    std::size_t i = 0;
    const auto fault = [&](std::size_t at) {
        return Error("The text is not UTF-8: byte " + std::to_string(at + 1) +
                     " does not belong to a character");
    };
    while (i < utf8.size()) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        int more = 0;
        char32_t code = 0;
        // The smallest code that needs a sequence of this length; a smaller result means an
        // overlong spelling.
        char32_t least = 0;
        if (lead < 0x80) {
            code = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            more = 1, code = lead & 0x1F, least = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            more = 2, code = lead & 0x0F, least = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            more = 3, code = lead & 0x07, least = 0x10000;
        } else {
            throw fault(i);
        }
        for (int k = 1; k <= more; ++k) {
            // A sequence cut off by the end of the text is blamed on its lead byte, a wrong
            // continuation byte on itself.
            if (i + static_cast<std::size_t>(k) >= utf8.size())
                throw fault(i);
            const auto next = static_cast<unsigned char>(utf8[i + static_cast<std::size_t>(k)]);
            if ((next & 0xC0) != 0x80)
                throw fault(i + static_cast<std::size_t>(k));
            // Each continuation byte adds six bits: C3 A9 starts with 3 and gives 3 * 64 + 0x29 =
            // 0xE9.
            code = code << 6 | (next & 0x3F);
        }
        // Refuses overlong forms (C0 80 gives 0, below 0x80), surrogates, and codes past the last
        // one (F4 90 80 80 gives 0x110000).
        if (code < least || code > kMaxCodePoint || (code >= 0xD800 && code <= 0xDFFF))
            throw fault(i);
        out += code;
        i += static_cast<std::size_t>(more) + 1;
    }
    return out;
}

CharSet charSetOfText(std::string_view utf8) {
    CharSet set;
    for (char32_t code : decodeUtf8(utf8)) {
        // Line breaks and tabs are dropped here too, and U+FEFF is dropped wherever it stands, not
        // just at the start.
        const bool control = code < 0x20 || (code >= 0x7F && code < 0xA0);
        if (!control && code != 0xFEFF)
            set.push_back(code);
    }
    sortDistinct(set);
    if (set.empty())
        throw Error("The text holds no character to put in a font table");
    return set;
}

std::string charSetText(const CharSet& set) {
    const auto spelt = [](char32_t c) { return c < 0x80 ? std::to_string(c) : codeName(c); };
    std::string out;
    for (std::size_t i = 0; i < set.size();) {
        std::size_t j = i;
        // j ends on the last code of the run: 48, 49, 50, 176 gives "48-50" and then "U+00B0".
        while (j + 1 < set.size() && set[j + 1] == set[j] + 1)
            ++j;
        out += (out.empty() ? "" : ",") + spelt(set[i]);
        if (j > i)
            out += "-" + spelt(set[j]);
        i = j + 1;
    }
    return out;
}

std::string codeName(char32_t code) {
    char text[16];
    std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(code));
    return text;
}

// With ten codes and a limit of 8, eight names are followed by " and 2 more".
std::string codeList(const std::vector<char32_t>& codes, std::size_t limit) {
    std::string out;
    for (std::size_t i = 0; i < codes.size() && i < limit; ++i)
        out += (i ? ", " : "") + codeName(codes[i]);
    if (codes.size() > limit)
        out += " and " + std::to_string(codes.size() - limit) + " more";
    return out;
}

} // namespace dm::font

/*
 * Formats character codes for the generated font headers, as C values, comments and captions.
 */
#include "font/HeaderText.h"

#include "font/CharSet.h"

#include <cstdio>

namespace dm::font {

std::string cCode(char32_t code) {
    char text[16];
    // Pads to two digits and grows as needed: 0x09, 0x20AC.
    std::snprintf(text, sizeof text, "0x%02X", static_cast<unsigned>(code));
    return text;
}

std::string glyphComment(char32_t code) {
    std::string out = codeName(code);
    // Backslash and quote are left out too: they would read as an escape to a reader.
    if (code > 0x20 && code < 0x7F && code != '\\' && code != '\'')
        out += std::string(" '") + static_cast<char>(code) + "'";
    return out;
}

// Needs a non-empty list in ascending order, as the ends are taken for the range.
std::string glyphRangeCaption(const std::vector<char32_t>& codes) {
    return codeName(codes.front()) + " to " + codeName(codes.back()) + ", " +
           std::to_string(codes.size()) + (codes.size() == 1 ? " glyph" : " glyphs");
}

void appendCodeList(std::string& out, const std::vector<char32_t>& codes) {
    for (std::size_t i = 0; i < codes.size(); ++i) {
        // Ten codes make a line of eight and a line of two, with no comma after the last; an empty
        // list adds nothing.
        out += i % 8 == 0 ? "    " : " ";
        out += cCode(codes[i]);
        if (i + 1 < codes.size())
            out += ',';
        if (i % 8 == 7 || i + 1 == codes.size())
            out += '\n';
    }
}

} // namespace dm::font

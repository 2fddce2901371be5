#pragma once

#include <string>
#include <vector>

namespace dm::font {

// The pieces the font headers share.

// A code as C source writes it: 0x20, 0x20AC.
std::string cCode(char32_t code);
// "U+0041 'A'" for printable ASCII, "U+20AC" otherwise: safe in a block comment.
std::string glyphComment(char32_t code);
// "U+0020 to U+007E, 95 glyphs"
std::string glyphRangeCaption(const std::vector<char32_t>& codes);
// The codes as C values, eight a line, comma separated, each line indented.
void appendCodeList(std::string& out, const std::vector<char32_t>& codes);

} // namespace dm::font

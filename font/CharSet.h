#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace dm::font {

// The characters a table holds, as Unicode code points, sorted and distinct.
using CharSet = std::vector<char32_t>;

inline constexpr std::string_view kDefaultChars = "32-126";
inline constexpr char32_t kMaxCodePoint = 0x10FFFF;

// Reads ranges and single characters, comma separated, each code in decimal,
// 0x hex or U+XXXX: "32-126,0xA0-0xFF,U+20AC". Spaces around an item are
// allowed. Throws dm::Error naming the item at fault: a malformed code, a
// reversed range, a code above U+10FFFF, an empty item or an empty set.
CharSet parseCharSet(std::string_view text);

// The distinct characters of a UTF-8 text, control characters and a byte
// order mark left out. Throws dm::Error when the text is not UTF-8 (naming
// the byte offset) or holds no character.
CharSet charSetOfText(std::string_view utf8);

// The characters of a UTF-8 text in order; throws as charSetOfText does.
std::u32string decodeUtf8(std::string_view utf8);

// The set in the syntax parseCharSet reads, runs of codes as ranges: ASCII
// in decimal, the rest as U+XXXX ("32,48-57,U+00B0").
std::string charSetText(const CharSet& set);

// "U+0041", "U+20AC", "U+1F600": at least four upper-case hex digits.
std::string codeName(char32_t code);

// Up to `limit` code names joined by ", ", then "and N more".
std::string codeList(const std::vector<char32_t>& codes, std::size_t limit = 8);

} // namespace dm::font

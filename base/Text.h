#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace dm {

// Text inside the core is 8-bit Latin-1, as it leaves the program in files and
// on the serial line. These convert at the edges, where text is UTF-8.
std::string latin1ToUtf8(std::string_view latin1);
// Characters outside Latin-1 become "?".
std::string utf8ToLatin1(std::string_view utf8);

// The text without the characters of codes 0 to 32 at either end.
std::string_view trimControls(std::string_view text);

// Equal when letter case is ignored (A to Z only; other bytes must match).
bool equalIgnoringCase(std::string_view a, std::string_view b);
// The text ends in the tail, letter case ignored as equalIgnoringCase() does.
bool endsWithIgnoringCase(std::string_view text, std::string_view tail);

// The lines of a text, without their ends: CR LF, LF and a lone CR each end a
// line. A text that does not end in a line end still has its last line.
std::vector<std::string_view> splitLines(std::string_view text);

// The text as a message shows it: the control characters (codes 0 to 31,
// 127 to 159) as \xHH escapes, so a NUL cannot cut a message short and no
// byte of the text moves the terminal's cursor; everything else as it is.
std::string printable(std::string_view text);

// The character at a 1-based position, or the NUL character outside 1..length.
char byteAt(std::string_view text, int position);

} // namespace dm

/*
 * Converts, trims, compares, splits and escapes text byte by byte, without regard to the locale.
 * The functions keep no state. trimControls() and splitLines() return views into the caller's
 * text, which must outlive them, while the converters and printable() build new strings. Where
 * codes above 127 matter, a byte is first cast to unsigned char, because plain char may be signed.
 */
#include "base/Text.h"

#include "base/Hex.h"

namespace dm {

std::string latin1ToUtf8(std::string_view latin1) {
    std::string out;
    out.reserve(latin1.size());
    for (char ch : latin1) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x80) {
            out += ch;
        } else {
            // The top two bits go into the first byte and the low six into the second: 0xE9
            // becomes 0xC3 0xA9.
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

std::string utf8ToLatin1(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        std::size_t length = 1;
        char32_t code = c;
        // The lead byte gives the sequence's length and the top bits of the code. A continuation
        // byte without a lead, or a byte from 0xF8 up, becomes one "?".
        if (c >= 0xC0 && c < 0xE0)
            length = 2, code = c & 0x1F;
        else if (c >= 0xE0 && c < 0xF0)
            length = 3, code = c & 0x0F;
        else if (c >= 0xF0 && c < 0xF8)
            length = 4, code = c & 0x07;
        else if (c >= 0x80)
            code = U'?';
        if (i + length > utf8.size()) {
            out += '?';
            break;
        }
        for (std::size_t k = 1; k < length; ++k) {
            const auto cont = static_cast<unsigned char>(utf8[i + k]);
            if ((cont & 0xC0) != 0x80) {
                // The sequence ends before the byte that does not continue it, so that byte is
                // read again as the start of the next character.
                code = U'?';
                length = k;
                break;
            }
            // Each continuation byte adds six bits: 0xC3 0xA9 gives 3, then 3 * 64 + 0x29 = 0xE9.
            code = (code << 6) | (cont & 0x3F);
        }
        out += code <= 0xFF ? static_cast<char>(code) : '?';
        i += length;
    }
    return out;
}

std::string_view trimControls(std::string_view text) {
    auto isControl = [](char c) { return static_cast<unsigned char>(c) <= 32; };
    while (!text.empty() && isControl(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isControl(text.back()))
        text.remove_suffix(1);
    return text;
}

bool equalIgnoringCase(std::string_view a, std::string_view b) {
    const auto lower = [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    };
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i]))
            return false;
    return true;
}

bool endsWithIgnoringCase(std::string_view text, std::string_view tail) {
    // The size test comes first, as the subtraction would wrap for a tail longer than the text.
    return text.size() >= tail.size() &&
           equalIgnoringCase(text.substr(text.size() - tail.size()), tail);
}

std::vector<std::string_view> splitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const auto end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        // CR LF counts as one end, so "a\r\n\nb" gives "a", "" and "b". An end at the very end of
        // the text adds no empty line.
        const bool crLf = text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n';
        start = end + (crLf ? 2 : 1);
    }
    return lines;
}

std::string printable(std::string_view text) {
    std::string shown;
    shown.reserve(text.size());
    for (const char c : text) {
        const auto code = static_cast<unsigned char>(c);
        if (code < 32 || (code >= 127 && code < 160)) {
            shown += "\\x";
            shown += kHexDigits[code >> 4];
            shown += kHexDigits[code & 15];
        } else {
            shown += c;
        }
    }
    return shown;
}

char byteAt(std::string_view text, int position) {
    // Position 0 must be refused before the subtraction below, which would wrap.
    if (position < 1 || static_cast<std::size_t>(position) > text.size())
        return '\0';
    return text[static_cast<std::size_t>(position) - 1];
}

} // namespace dm

/*
 * Turns the contents of a file back into a picture: C source, a hex stream or raw bytes, told
 * apart by the file's ending. The file is read whole and parsed into a byte vector; for C source a
 * separate pass then gathers the size, format and 1-bit rule that the text tells of. The C parse
 * moves one scanner forward, which counts lines so that errors can name them. The picture is
 * formed last, from a width, height and format the caller gives, so the gathered hints are an
 * offer and nothing more.
 */
#include "convert/ByteSource.h"

#include "base/Error.h"
#include "base/Hex.h"
#include "base/InputFile.h"
#include "base/Text.h"

namespace dm {

namespace {

// More than any picture this program holds takes, written as C source.
constexpr std::size_t kMaxByteFileSize = std::size_t{512} * 1024 * 1024;

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// The apostrophe counts for the digit separator of 1'000, so a character literal such as 'A'
// inside a list is also taken as one word, which numberValue() then refuses.
bool isWordChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '\'';
}

// Walks C source, passing over blanks and comments, and counts lines for messages.
class SourceScanner {
public:
    explicit SourceScanner(std::string_view text) : text_(text) {}

    bool atEnd() const { return at_ >= text_.size(); }
    // Needs a character at the position, as advance() does: test atEnd() first.
    char peek() const { return text_[at_]; }
    void advance() {
        if (text_[at_] == '\n')
            ++line_;
        ++at_;
    }

    // Blanks, line and block comments; an unclosed block comment ends the text.
    void skipBlanks() {
        while (!atEnd()) {
            if (isSpace(peek())) {
                advance();
            } else if (startsWith("//")) {
                while (!atEnd() && peek() != '\n')
                    advance();
            } else if (startsWith("/*")) {
                advance();
                advance();
                while (!atEnd() && !startsWith("*/"))
                    advance();
                if (!atEnd()) {
                    advance();
                    advance();
                }
            } else {
                return;
            }
        }
    }

    // A string or character literal, quote to quote, escapes included.
    void skipLiteral() {
        const char quote = peek();
        advance();
        // An unclosed literal stops at the line's end, so that a stray quote does not swallow the
        // list further down.
        while (!atEnd() && peek() != quote && peek() != '\n') {
            // A backslash takes the next character along, so an escaped quote does not end the
            // literal. The end is tested again because the text may stop right after the
            // backslash.
            if (peek() == '\\')
                advance();
            if (!atEnd())
                advance();
        }
        if (!atEnd())
            advance();
    }

    // The run of letters, digits, "_" and "'" from here: a number or a word.
    std::string_view word() {
        const std::size_t start = at_;
        while (!atEnd() && isWordChar(peek()))
            advance();
        return text_.substr(start, at_ - start);
    }

    // What the source holds is shown printable: a NUL would end the message.
    [[noreturn]] void fail(const std::string& what) const {
        throw Error("Line " + std::to_string(line_) + ": " + printable(what));
    }

private:
    bool startsWith(std::string_view s) const { return text_.substr(at_, s.size()) == s; }

    std::string_view text_;
    std::size_t at_ = 0;
    int line_ = 1;
};

// A C integer literal of at most 255, or nothing when the word is no number.
std::uint8_t numberValue(std::string_view word, const SourceScanner& source) {
    std::string_view digits = word;
    // No suffix letter is a hex digit, so dropping them first cannot eat into a value: 0xFFul
    // becomes 0xFF.
    while (!digits.empty() && (digits.back() == 'u' || digits.back() == 'U' ||
                               digits.back() == 'l' || digits.back() == 'L'))
        digits.remove_suffix(1);
    int base = 10;
    // A prefix counts only with something after it. Plain 0 stays decimal, 010 is octal and gives
    // 8, and a bare 0x falls through to the octal case, where its x is refused as a digit.
    if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
        base = 16;
        digits.remove_prefix(2);
    } else if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'b' || digits[1] == 'B')) {
        base = 2;
        digits.remove_prefix(2);
    } else if (digits.size() > 1 && digits[0] == '0') {
        base = 8;
        digits.remove_prefix(1);
    }
    const std::string shown(word);
    if (digits.empty() || digits.front() == '\'' || digits.back() == '\'')
        source.fail("\"" + shown + "\" is not a number");
    std::uint32_t value = 0;
    for (char c : digits) {
        if (c == '\'')
            continue;
        const int d = hexDigitValue(c);
        if (d < 0 || d >= base)
            source.fail("\"" + shown + "\" is not a number");
        value = value * static_cast<std::uint32_t>(base) + static_cast<std::uint32_t>(d);
        // Tested after each digit, so the value is at most 255 * 16 + 15 = 4095 here and cannot
        // wrap, however long the word: 0x1FF goes 1, 31, 511 and fails.
        if (value > 255)
            source.fail("the number " + shown + " is above 255");
    }
    return static_cast<std::uint8_t>(value);
}

std::vector<std::uint8_t> readWholeFile(const std::string& path) {
    InputFile file(path);
    auto bytes = readRest<std::vector<std::uint8_t>>(file, kMaxByteFileSize);
    if (bytes.size() > kMaxByteFileSize)
        throw fileError("Cannot read file", path, "It is too large");
    return bytes;
}

} // namespace

std::vector<std::uint8_t> bytesFromHexStream(std::string_view text) {
    // Without a line end find_first_of() gives npos, and substr() then keeps the whole text.
    text = text.substr(0, text.find_first_of("\r\n"));
    std::vector<std::uint8_t> bytes;
    bytes.reserve(text.size() / 2);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const int high = hexDigitValue(text[i]);
        if (high < 0)
            continue;
        // The second digit must follow at once: "A5,3C" gives 0xA5 and 0x3C, while "A5 3" fails at
        // character 4, counted from 1. A 0x prefix fails too, as its 0 is followed by no hex
        // digit.
        const int low = i + 1 < text.size() ? hexDigitValue(text[i + 1]) : -1;
        if (low < 0)
            throw Error("The hex stream has a lone hex digit at character " +
                        std::to_string(i + 1));
        bytes.push_back(static_cast<std::uint8_t>(high << 4 | low));
        ++i;
    }
    if (bytes.empty())
        throw Error("The hex stream holds no bytes");
    return bytes;
}

// One scanner goes through twice-divided work: first to an opening brace outside comments and
// literals, then word by word to the brace that matches it, leaving what follows unread. Inner
// braces only change the depth, so {{1, 2}, {3}} gives 1, 2, 3.
std::vector<std::uint8_t> bytesFromCSource(std::string_view text) {
    SourceScanner source(text);
    for (;;) {
        source.skipBlanks();
        if (source.atEnd())
            throw Error("No list of numbers in braces was found");
        const char c = source.peek();
        if (c == '{')
            break;
        if (c == '"' || c == '\'')
            source.skipLiteral();
        else
            source.advance();
    }
    source.advance();
    std::vector<std::uint8_t> bytes;
    int depth = 1;
    bool valueDue = true; // a number may come: at the start or after a comma
    while (depth > 0) {
        source.skipBlanks();
        if (source.atEnd())
            source.fail("the list of numbers has no closing brace");
        const char c = source.peek();
        if (c == '{' || c == '}') {
            depth += c == '{' ? 1 : -1;
            // After an inner closing brace a comma is due, as after a number: {{1}, 2} passes and
            // {{1} 2} fails.
            valueDue = c == '{';
            source.advance();
        } else if (c == ',') {
            // {1,,2} and {,1} fail here. A comma before the closing brace passes, as in C, because
            // the brace case does not look at valueDue.
            if (valueDue)
                source.fail("a number is missing before a comma");
            valueDue = true;
            source.advance();
        } else if (isWordChar(c)) {
            if (!valueDue)
                source.fail("a comma is missing between two numbers");
            const std::string_view word = source.word();
            bytes.push_back(numberValue(word, source));
            valueDue = false;
        } else {
            source.fail("\"" + std::string(1, c) + "\" is not a number");
        }
    }
    if (bytes.empty())
        throw Error("The list of numbers is empty");
    return bytes;
}

// Looks in the first line for the caption and rule that arrayTitle() puts there, then goes through
// the lines for the size defines and the "_bits[]" array. A format named in the first line stands
// over the one an array name implies, and the first usable define for each side wins. What cannot
// be read stays untold and is no error.
ArrayHints arrayHints(std::string_view source) {
    ArrayHints hints;
    const std::string_view firstLine = source.substr(0, source.find('\n'));
    // The longest caption first: "Vertical pages" is the start of its twin's.
    for (auto name = std::rbegin(kByteFormats); name != std::rend(kByteFormats); ++name)
        if (!hints.format && firstLine.find(name->caption) != std::string_view::npos)
            hints.format = name->value;
    for (const auto& name : kOnesRules)
        if (firstLine.find(onesPhrase(name.value)) != std::string_view::npos)
            hints.ones = name.value;
    for (std::size_t at = 0; at < source.size();) {
        std::size_t end = source.find('\n', at);
        if (end == std::string_view::npos)
            end = source.size();
        std::string_view line = source.substr(at, end - at);
        at = end + 1;
        if (!hints.format && line.find("_bits[]") != std::string_view::npos)
            hints.format = ByteFormat::HorizontalLsb;
        if (line.substr(0, 8) != "#define ")
            continue;
        line.remove_prefix(8);
        const std::size_t blank = line.find(' ');
        if (blank == std::string_view::npos)
            continue;
        const std::string_view macro = line.substr(0, blank);
        std::string_view value = line.substr(blank + 1);
        // With CRLF line ends a "\r" is left on the value, and the digit test below would refuse
        // it.
        while (!value.empty() && (value.back() == '\r' || value.back() == ' '))
            value.remove_suffix(1);
        std::int32_t number = 0;
        // Takes plain decimal digits only: "13" gives 1, then 13, while "(13)", "0x0D" or a number
        // with a comment after it gives 0, which means not told. A side above kMaxSide gives 0 as
        // well, and stopping there keeps a long run of digits from growing the number further.
        for (char c : value) {
            if (c < '0' || c > '9') {
                number = 0;
                break;
            }
            number = number * 10 + (c - '0');
            if (number > kMaxSide) {
                number = 0;
                break;
            }
        }
        // The tail must follow a name, so a macro called just "_WIDTH" does not count. The upper
        // case is what cHeaderByteText() writes, the lower case what xbmByteText() writes.
        const auto endsIn = [&](std::string_view upper, std::string_view lower) {
            for (std::string_view tail : {upper, lower})
                if (macro.size() > tail.size() && macro.substr(macro.size() - tail.size()) == tail)
                    return true;
            return false;
        };
        if (number > 0 && hints.width == 0 && endsIn("_WIDTH", "_width"))
            hints.width = number;
        if (number > 0 && hints.height == 0 && endsIn("_HEIGHT", "_height"))
            hints.height = number;
    }
    return hints;
}

// Goes by the ending alone, so the endings here have to stay the same as those readByteFile() sets
// apart from C source.
bool isSourceByteFile(const std::string& path) {
    return !endsWithIgnoringCase(path, ".bin") && !endsWithIgnoringCase(path, ".eep");
}

ByteFile readByteFile(const std::string& path) {
    ByteFile file;
    std::vector<std::uint8_t> bytes = readWholeFile(path);
    if (endsWithIgnoringCase(path, ".bin")) {
        if (bytes.empty())
            throw Error("File \"" + utf8ToLatin1(path) + "\" is empty");
        file.bytes = std::move(bytes);
        return file;
    }
    // Only a view: bytes must stay alive and unchanged until the parsing is done. The ".bin"
    // branch, which moves them away, has returned by now.
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // The parsers see only text, so their errors get the file's name here. readWholeFile() stays
    // outside, as its error for a file that is too large is already given the path.
    try {
        if (endsWithIgnoringCase(path, ".eep")) {
            file.bytes = bytesFromHexStream(text);
        } else {
            file.bytes = bytesFromCSource(text);
            file.hints = arrayHints(text);
        }
    } catch (const Error& e) {
        throw Error("File \"" + utf8ToLatin1(path) + "\": " + e.what());
    }
    return file;
}

std::string formatsThatFit(std::size_t count, std::int32_t width, std::int32_t height,
                           ByteFormat format) {
    // Only the exact count fits. At 13 x 11 a row takes 2 bytes, so the horizontal formats need 2
    // * 11 = 22, and the vertical ones 13 columns in 2 bands, 26; 23 bytes fit none of them.
    const auto fits = [&](const Choice<ByteFormat>& choice) {
        return std::uint64_t(formatByteCount(choice.value, width, height)) == count;
    };
    const std::string fitting = choiceWords(kByteFormats, fits);
    if (fitting.empty() || fits(choiceOf(kByteFormats, format)))
        return {};
    return std::to_string(count) + " bytes fit " + std::to_string(width) + " x " +
           std::to_string(height) + " in " + fitting + ", not " + std::string(formatKey(format));
}

ImportedPicture pictureFromByteFile(const ByteFile& file, std::int32_t width, std::int32_t height,
                                    ByteFormat format, OnesRule ones) {
    const std::vector<std::uint8_t>& bytes = file.bytes;
    const std::string fit = formatsThatFit(bytes.size(), width, height, format);
    const auto needed = static_cast<std::size_t>(formatByteCount(format, width, height));
    // Too few bytes that exactly fit another format get the message naming it. When no format
    // fits, pictureFromBytes() throws below with the two counts.
    if (!fit.empty() && bytes.size() < needed)
        throw Error(fit);
    ImportedPicture imported;
    imported.picture = pictureFromBytes(bytes.data(), bytes.size(), width, height, format, ones);
    // Cannot wrap below 0, since pictureFromBytes() has thrown if there were fewer bytes than
    // needed. 26 bytes taken as 13 x 11 in hmsb leave 26 - 22 = 4 over, and the warning adds that
    // they fit the vertical formats.
    imported.extraBytes = bytes.size() - needed;
    if (imported.extraBytes > 0)
        imported.warning = "File has " + std::to_string(bytes.size()) + " bytes, a " +
                           std::to_string(width) + " x " + std::to_string(height) +
                           " picture needs " + std::to_string(needed) + ": the last " +
                           std::to_string(imported.extraBytes) + " are left out" +
                           (fit.empty() ? "" : " (" + fit + ")");
    return imported;
}

// Size and format are the caller's alone: the file's hints play no part, and set bits come out
// dark.
ImportedPicture importBytes(const std::string& path, std::int32_t width, std::int32_t height,
                            ByteFormat format) {
    return pictureFromByteFile(readByteFile(path), width, height, format);
}

} // namespace dm

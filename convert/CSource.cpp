/*
 * Writes a picture as a C header, an X bitmap or raw bytes, as one string or through a ByteText
 * that takes the bytes in runs. The makers of these texts check name and size first, then build an
 * opening and closing around a byte list. The list is told its full count beforehand and uses it
 * to leave out the last comma, so the bytes fed in must match that count. The whole-picture
 * functions feed pictureBytes() through the same makers. A run-length encoded header differs: it
 * gathers the bytes and gives its whole text as the closing.
 */
#include "convert/CSource.h"

#include "base/Error.h"
#include "base/Hex.h"
#include "base/OutputFile.h"
#include "convert/RleBytes.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace dm {

namespace {

// The keywords of C23 and C++20, and the words the header defines or uses.
constexpr std::string_view kReserved[] = {
    "_Alignas", "_Alignof", "_Atomic", "_BitInt", "_Bool", "_Complex", "_Decimal128", "_Decimal32",
    "_Decimal64", "_Generic", "_Imaginary", "_Noreturn", "_Static_assert", "_Thread_local",
    "alignas", "alignof", "and", "and_eq", "asm", "auto", "bitand", "bitor", "bool", "break",
    "case", "catch", "char", "char16_t", "char32_t", "char8_t", "class", "co_await", "co_return",
    "co_yield", "compl", "concept", "const", "const_cast", "consteval", "constexpr", "constinit",
    "continue", "decltype", "default", "delete", "do", "double", "dynamic_cast", "else", "enum",
    "explicit", "export", "extern", "false", "float", "for", "friend", "goto", "if", "inline",
    "int", "long", "mutable", "namespace", "new", "noexcept", "not", "not_eq", "nullptr",
    "operator", "or", "or_eq", "private", "protected", "public", "register", "reinterpret_cast",
    "requires", "restrict", "return", "short", "signed", "sizeof", "static", "static_assert",
    "static_cast", "struct", "switch", "template", "this", "thread_local", "throw", "true", "try",
    "typedef", "typeid", "typename", "typeof", "typeof_unqual", "union", "unsigned", "using",
    "virtual", "void", "volatile", "wchar_t", "while", "xor", "xor_eq",
    // the header's own words
    "PROGMEM", "uint8_t"};

// The match is exact, letter case included: "int" is refused as an array name, "Int" is not.
bool isReserved(std::string_view name) {
    return std::find(std::begin(kReserved), std::end(kReserved), name) != std::end(kReserved);
}

bool isIdentifierChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

std::string upper(std::string_view name) {
    std::string out(name);
    // Changes ASCII letters only, whatever the locale: "logo_2x" becomes "LOGO_2X".
    for (char& c : out)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 32);
    return out;
}

// "0xHH, " for each byte value, eight bytes apart, so that a value inside a
// line is one fixed-size copy.
struct ByteCells {
    // A value takes six characters, so the last two of each cell stay NUL; appendByteList() must
    // not let them reach the output.
    std::array<char, 256 * 8> text{};
    ByteCells() {
        for (int b = 0; b < 256; ++b) {
            char* cell = text.data() + 8 * b;
            cell[0] = '0';
            cell[1] = 'x';
            std::memcpy(cell + 2, kHexPairs.of(static_cast<std::uint8_t>(b)), 2);
            cell[4] = ',';
            cell[5] = ' ';
        }
    }
};

// "0xHH" for every byte, a comma after each but the last, `perLine` values a
// line after `indent`; the bytes are those from index `at` of `total`.
void appendByteList(std::string& out, std::span<const std::uint8_t> bytes, std::size_t perLine,
                    std::string_view indent, std::size_t at, std::size_t total) {
    static const ByteCells cells;
    const std::size_t n = bytes.size();
    // One line more than the values fill, because a run may start inside a line: with 16 a line,
    // 16 values from column 8 touch two lines.
    const std::size_t lines = (n + perLine - 1) / perLine + 1;
    const std::size_t size = out.size();
    // Six characters a value, plus an indent and a newline for each line. The 8 on top are needed
    // because the last copy writes a whole cell, two characters beyond its value.
    out.resize(size + n * 6 + lines * (indent.size() + 1) + 8); // whole cells are copied
    char* p = out.data() + size;
    // Goes on where the run before stopped: with 16 a line, a run from index 20 starts at column 4
    // and gets no indent until the next line.
    std::size_t column = at % perLine;
    for (std::size_t j = 0; j < n; ++j) {
        if (column == 0) {
            std::memcpy(p, indent.data(), indent.size());
            p += indent.size();
        }
        std::memcpy(p, cells.text.data() + 8 * bytes[j], 8);
        // The last value of the whole list, not of this run: the newline takes the comma's place,
        // and five characters count instead of six.
        if (at + j + 1 == total) {
            p[4] = '\n';
            p += 5;
        } else if (++column == perLine) {
            // The newline replaces the blank after the comma, so lines do not end in a blank and
            // the length stays six.
            p[5] = '\n';
            p += 6;
            column = 0;
        } else {
            p += 6;
        }
    }
    // Cuts off the unused room, and with it the NULs of the last cell.
    out.resize(static_cast<std::size_t>(p - out.data()));
}

// A byte list between an opening and a closing, the bytes coming in runs.
class ByteListText : public ByteText {
public:
    ByteListText(std::string opening, std::string closing, std::int64_t total, std::size_t perLine,
                 std::string_view indent)
        : opening_(std::move(opening)), closing_(std::move(closing)),
          total_(static_cast<std::size_t>(total)), perLine_(perLine), indent_(indent) {}
    std::string opening() const override { return opening_; }
    void appendBytes(std::string& out, std::span<const std::uint8_t> bytes) override {
        appendByteList(out, bytes, perLine_, indent_, at_, total_);
        at_ += bytes.size();
    }
    std::string closing() const override { return closing_; }

private:
    std::string opening_, closing_;
    std::size_t total_, perLine_;
    // A view, so the indent must outlive the object; the callers here pass string literals.
    std::string_view indent_;
    // Index in the whole list of the next byte. It carries the column from run to run and tells
    // which value is the last.
    std::size_t at_ = 0;
};

class RawText : public ByteText {
public:
    std::string opening() const override { return {}; }
    void appendBytes(std::string& out, std::span<const std::uint8_t> bytes) override {
        out.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }
    std::string closing() const override { return {}; }
};

// Neither C nor an X bitmap has an array of no elements.
void refuseEmpty(std::int32_t width, std::int32_t height, std::string_view what) {
    if (width == 0 || height == 0)
        throw Error("A picture without pixels cannot be exported as " + std::string(what));
}

} // namespace

std::string commentSafe(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Unsigned, because where char is signed a byte from 128 up would compare as below 32 and
        // turn into "?".
        const auto c = static_cast<unsigned char>(text[i]);
        out += c < 32 || c == 127 ? '?' : text[i];
        if (text[i] == '*' && i + 1 < text.size() && text[i + 1] == '/')
            out += ' ';
    }
    return out;
}

// The text is written out in full before replaceTarget() puts the file under its name, so an error
// on the way leaves an old file of that name as it was.
void writeTextFile(const std::string& path, const std::string& text) {
    OutputFile file(path);
    file.append(text);
    file.finish();
    file.replaceTarget();
}

void checkIdentifierChars(std::string_view name, std::string_view what) {
    const std::string named = "The " + std::string(what) + " name \"" + std::string(name) + "\"";
    // Has to come before the digit test, as front() needs at least one character.
    if (name.empty())
        throw Error("The " + std::string(what) + " needs a name");
    if (!std::all_of(name.begin(), name.end(), isIdentifierChar))
        throw Error(named + " may hold only letters, digits and \"_\"");
    if (isDigit(name.front()))
        throw Error(named + " cannot start with a digit");
}

// "my-logo" gives "my_logo", "3d" gives "image_3d" and an empty name gives "image". Each byte that
// is not allowed becomes one "_", so a letter of two bytes becomes two.
std::string identifierFrom(std::string_view baseName) {
    std::string name;
    for (char c : baseName)
        name += isIdentifierChar(c) ? c : '_';
    if (name.empty())
        return "image";
    if (isDigit(name.front()))
        name = "image_" + name;
    return name;
}

void checkArrayName(std::string_view name) {
    checkIdentifierChars(name, "array");
    const std::string quoted = "\"" + std::string(name) + "\"";
    if (isReserved(name))
        throw Error("The array name " + quoted + " is a word of C or C++ and cannot name an array");
}

// The result passes checkArrayName(): identifierFrom() sees to the characters and the start, and
// no word in kReserved ends in "_", so "int" turned into "int_" is free.
std::string arrayNameFrom(std::string_view baseName) {
    std::string name = identifierFrom(baseName);
    if (isReserved(name))
        name += '_';
    return name;
}

// Ends up in the first line of a header, where arrayHints() looks for the caption and the rule, so
// a new wording has to keep both findable. commentSafe() turns line breaks in the picture's name
// into "?", which keeps the title on that one line.
std::string arrayTitle(std::int32_t width, std::int32_t height, ByteFormat format,
                       const ArrayTexts& texts, OnesRule ones) {
    std::string title = texts.pictureName.empty() ? "" : commentSafe(texts.pictureName) + ": ";
    title += std::to_string(width) + " x " + std::to_string(height) + " pixels, " +
             std::string(formatCaption(format)) + ", " + onesPhrase(ones);
    const std::vector<Target> targets = headerTargetsOf(format);
    for (std::size_t i = 0; i < targets.size(); ++i)
        title += (i == 0 ? "; targets " : ", ") + std::string(targetName(targets[i]).word);
    return title;
}

namespace {

// A header whose array is run-length encoded: the array's size is known only
// once every byte is in, so the bytes are kept (a bit a pixel) and the whole
// text comes at the close.
class CompressedHeaderText : public ByteText {
public:
    CompressedHeaderText(std::int32_t width, std::int32_t height, ByteFormat format,
                         const ArrayTexts& texts, const ArrayStyle& style)
        : width_(width), height_(height), format_(format), texts_(texts), style_(style) {}
    std::string opening() const override { return {}; }
    void appendBytes(std::string&, std::span<const std::uint8_t> bytes) override {
        plain_.insert(plain_.end(), bytes.begin(), bytes.end());
    }
    std::string closing() const override {
        // Hands over a copy, since closing() is const and plain_ stays as it is; a second call
        // gives the same text.
        const StoredBytes stored = storedBytes(plain_, true);
        const std::string macro = upper(texts_.name);
        const bool progmem = style_.declaration == Declaration::Progmem;
        std::string out = cHeaderOpening(arrayTitle(width_, height_, format_, texts_, style_.ones),
                                         texts_.name, progmem);
        out += rleHeaderLines("When " + macro + "_COMPRESSED is 1 the array is");
        out += "\n#define " + macro + "_WIDTH " + std::to_string(width_) + "\n";
        out += "#define " + macro + "_HEIGHT " + std::to_string(height_) + "\n";
        // The count before encoding, which is what a decoder has to produce, while _STORED_SIZE is
        // the length of the array. When encoding saves nothing the two are equal and _COMPRESSED
        // is 0.
        out += "#define " + macro + "_SIZE " + std::to_string(stored.plainSize) + "\n";
        out += "#define " + macro + "_STORED_SIZE " + std::to_string(stored.bytes.size()) + "\n";
        out += "#define " + macro + "_COMPRESSED " + (stored.compressed ? "1" : "0") + "\n\n";
        out += "static const uint8_t " + texts_.name + "[" + std::to_string(stored.bytes.size()) +
               "]" + (progmem ? " PROGMEM" : "") + " = {\n";
        appendArrayBytes(out, stored.bytes);
        out += "};\n\n#endif\n";
        return out;
    }

private:
    std::int32_t width_, height_;
    ByteFormat format_;
    // Held by value, because the object is returned to a caller whose own texts and style need not
    // last until the closing.
    ArrayTexts texts_;
    ArrayStyle style_;
    std::vector<std::uint8_t> plain_;
};

} // namespace

StoredBytes storedBytes(std::vector<std::uint8_t> plain, bool compress) {
    StoredBytes stored;
    stored.plainSize = plain.size();
    if (compress) {
        std::vector<std::uint8_t> encoded = rleEncode(plain);
        // Must be strictly smaller: 100 bytes that encode to 99 are stored encoded, but at 100
        // they stay plain and spare the reader the decoding.
        if (encoded.size() < plain.size()) {
            stored.bytes = std::move(encoded);
            stored.compressed = true;
            return stored;
        }
    }
    stored.bytes = std::move(plain);
    return stored;
}

// Name and size are checked before any text is built. StreamedText takes the finished object, so a
// refused name throws before that class opens its file.
std::unique_ptr<ByteText> cHeaderByteText(std::int32_t width, std::int32_t height,
                                          ByteFormat format, const ArrayTexts& texts,
                                          const ArrayStyle& style) {
    checkArrayName(texts.name);
    refuseEmpty(width, height, "C source");
    if (style.compress)
        return std::make_unique<CompressedHeaderText>(width, height, format, texts, style);
    // Has to equal the number of bytes fed in later. 13 x 11 in vertical pages takes 13 * 2 = 26,
    // so the array is declared with [26], fills one line of 16 and one of 10, and its 26th value
    // gets no comma.
    const std::int64_t count = formatByteCount(format, width, height);
    const std::string macro = upper(texts.name);
    const bool progmem = style.declaration == Declaration::Progmem;
    std::string out =
        cHeaderOpening(arrayTitle(width, height, format, texts, style.ones), texts.name, progmem);
    out += "\n#define " + macro + "_WIDTH " + std::to_string(width) + "\n";
    out += "#define " + macro + "_HEIGHT " + std::to_string(height) + "\n\n";
    out += "static const uint8_t " + texts.name + "[" + std::to_string(count) + "]" +
           (progmem ? " PROGMEM" : "") + " = {\n";
    return std::make_unique<ByteListText>(std::move(out), "};\n\n#endif\n", count, 16, "    ");
}

std::string cHeaderText(const Image& picture, ByteFormat format, const ArrayTexts& texts,
                        const ArrayStyle& style) {
    const std::unique_ptr<ByteText> text =
        cHeaderByteText(picture.width(), picture.height(), format, texts, style);
    // The title above names the rule from style.ones, so the bytes have to be formed with the same
    // one, or the header would tell its reader the wrong colours.
    return byteText(*text, pictureBytes(picture, format, style.ones));
}

std::unique_ptr<ByteText> xbmByteText(std::int32_t width, std::int32_t height,
                                      const ArrayTexts& texts) {
    checkArrayName(texts.name);
    refuseEmpty(width, height, "an X bitmap");
    std::string out = "#define " + texts.name + "_width " + std::to_string(width) + "\n";
    out += "#define " + texts.name + "_height " + std::to_string(height) + "\n";
    // arrayHints() knows an X bitmap by this "_bits[]" and reads the lower-case defines above. The
    // array states no size, so the count below only serves to find the last value.
    out += "static unsigned char " + texts.name + "_bits[] = {\n";
    return std::make_unique<ByteListText>(std::move(out), "};\n",
                                          formatByteCount(ByteFormat::HorizontalLsb, width, height),
                                          12, "   ");
}

std::string xbmText(const Image& picture, const ArrayTexts& texts, OnesRule ones) {
    const std::unique_ptr<ByteText> text = xbmByteText(picture.width(), picture.height(), texts);
    // The format must stay the one xbmByteText() counts its bytes by.
    return byteText(*text, pictureBytes(picture, ByteFormat::HorizontalLsb, ones));
}

std::unique_ptr<ByteText> rawByteText(std::int32_t width, std::int32_t height) {
    // An empty picture would make an empty file, which readByteFile() refuses to read back as
    // ".bin".
    refuseEmpty(width, height, "raw bytes");
    return std::make_unique<RawText>();
}

void writeCHeader(const std::string& path, const Image& picture, ByteFormat format,
                  const ArrayTexts& texts, const ArrayStyle& style) {
    // The text is complete before writeTextFile() opens the output, so a refused name or size
    // leaves the target untouched.
    writeTextFile(path, cHeaderText(picture, format, texts, style));
}

void writeXbm(const std::string& path, const Image& picture, const ArrayTexts& texts,
              OnesRule ones) {
    writeTextFile(path, xbmText(picture, texts, ones));
}

void writeRawBytes(const std::string& path, const Image& picture, ByteFormat format,
                   OnesRule ones) {
    const std::unique_ptr<ByteText> text = rawByteText(picture.width(), picture.height());
    writeTextFile(path, byteText(*text, pictureBytes(picture, format, ones)));
}

std::string macroName(std::string_view name) {
    return upper(name);
}

void appendArrayBytes(std::string& out, std::span<const std::uint8_t> bytes) {
    // The bytes are the whole list here, so the index starts at 0 and the last of them goes
    // without a comma.
    appendByteList(out, bytes, 16, "    ", 0, bytes.size());
}

// Leaves the include guard open: whatever closes the header must bring the #endif. The comment
// goes in as it stands, so outside text needs commentSafe() first, as arrayTitle() does for the
// picture's name.
std::string cHeaderOpening(std::string_view comment, std::string_view name, bool progmem) {
    const std::string macro = upper(name);
    std::string out = "/* " + std::string(comment) + " */\n";
    out += "#ifndef " + macro + "_H\n#define " + macro + "_H\n\n";
    out += "#include <stdint.h>\n";
    // On AVR the macro comes from the platform's own header. Elsewhere it is defined as nothing,
    // unless the including code already has one, so the same declaration compiles in both places.
    if (progmem)
        out += "#ifdef __AVR__\n"
               "#include <avr/pgmspace.h>\n"
               "#elif !defined(PROGMEM)\n"
               "#define PROGMEM\n"
               "#endif\n";
    return out;
}

} // namespace dm

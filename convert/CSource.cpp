#include "convert/CSource.h"

#include "base/Error.h"
#include "base/Hex.h"
#include "base/OutputFile.h"

#include <algorithm>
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
    for (char& c : out)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 32);
    return out;
}

// "0xHH" for every byte, a comma after each but the last, `perLine` values a
// line after `indent`.
void appendByteList(std::string& out, std::span<const std::uint8_t> bytes, std::size_t perLine,
                    std::string_view indent) {
    const std::size_t n = bytes.size();
    const std::size_t lines = (n + perLine - 1) / perLine;
    std::size_t at = out.size();
    out.resize(at + n * 6 + lines * (indent.size() + 1));
    char* p = out.data() + at;
    for (std::size_t i = 0; i < n; ++i) {
        const bool first = i % perLine == 0;
        const bool last = i + 1 == n || (i + 1) % perLine == 0;
        if (first) {
            std::memcpy(p, indent.data(), indent.size());
            p += indent.size();
        }
        *p++ = '0';
        *p++ = 'x';
        std::memcpy(p, kHexPairs.of(bytes[i]), 2);
        p += 2;
        if (i + 1 < n)
            *p++ = ',';
        *p++ = last ? '\n' : ' ';
    }
    out.resize(static_cast<std::size_t>(p - out.data()));
}

// Neither C nor an X bitmap has an array of no elements.
void refuseEmpty(const Image& picture, std::string_view what) {
    if (picture.width() == 0 || picture.height() == 0)
        throw Error("A picture without pixels cannot be exported as " + std::string(what));
}

} // namespace

std::string commentSafe(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        out += c < 32 || c == 127 ? '?' : text[i];
        if (text[i] == '*' && i + 1 < text.size() && text[i + 1] == '/')
            out += ' ';
    }
    return out;
}

void writeTextFile(const std::string& path, const std::string& text) {
    OutputFile file(path);
    file.append(text);
    file.finish();
    file.replaceTarget();
}

void checkIdentifierChars(std::string_view name, std::string_view what) {
    const std::string named = "The " + std::string(what) + " name \"" + std::string(name) + "\"";
    if (name.empty())
        throw Error("The " + std::string(what) + " needs a name");
    if (!std::all_of(name.begin(), name.end(), isIdentifierChar))
        throw Error(named + " may hold only letters, digits and \"_\"");
    if (isDigit(name.front()))
        throw Error(named + " cannot start with a digit");
}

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

std::string arrayNameFrom(std::string_view baseName) {
    std::string name = identifierFrom(baseName);
    if (isReserved(name))
        name += '_';
    return name;
}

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

std::string cHeaderText(const Image& picture, ByteFormat format, const ArrayTexts& texts,
                        const ArrayStyle& style) {
    checkArrayName(texts.name);
    refuseEmpty(picture, "C source");
    const std::vector<std::uint8_t> bytes = pictureBytes(picture, format, style.ones);
    const std::string macro = upper(texts.name);
    const bool progmem = style.declaration == Declaration::Progmem;
    std::string out;
    out.reserve(bytes.size() * 6 + 1024);
    out += cHeaderOpening(arrayTitle(picture.width(), picture.height(), format, texts, style.ones),
                          texts.name, progmem);
    out += "\n#define " + macro + "_WIDTH " + std::to_string(picture.width()) + "\n";
    out += "#define " + macro + "_HEIGHT " + std::to_string(picture.height()) + "\n\n";
    out += "static const uint8_t " + texts.name + "[" + std::to_string(bytes.size()) + "]" +
           (progmem ? " PROGMEM" : "") + " = {\n";
    appendByteList(out, bytes, 16, "    ");
    out += "};\n\n#endif\n";
    return out;
}

std::string xbmText(const Image& picture, const ArrayTexts& texts, OnesRule ones) {
    checkArrayName(texts.name);
    refuseEmpty(picture, "an X bitmap");
    const std::vector<std::uint8_t> bytes = pictureBytes(picture, ByteFormat::HorizontalLsb, ones);
    std::string out;
    out.reserve(bytes.size() * 6 + 256);
    out += "#define " + texts.name + "_width " + std::to_string(picture.width()) + "\n";
    out += "#define " + texts.name + "_height " + std::to_string(picture.height()) + "\n";
    out += "static unsigned char " + texts.name + "_bits[] = {\n";
    appendByteList(out, bytes, 12, "   ");
    out += "};\n";
    return out;
}

void writeCHeader(const std::string& path, const Image& picture, ByteFormat format,
                  const ArrayTexts& texts, const ArrayStyle& style) {
    writeTextFile(path, cHeaderText(picture, format, texts, style));
}

void writeXbm(const std::string& path, const Image& picture, const ArrayTexts& texts,
              OnesRule ones) {
    writeTextFile(path, xbmText(picture, texts, ones));
}

void writeRawBytes(const std::string& path, const Image& picture, ByteFormat format,
                   OnesRule ones) {
    refuseEmpty(picture, "raw bytes");
    const std::vector<std::uint8_t> bytes = pictureBytes(picture, format, ones);
    OutputFile file(path);
    file.append(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    file.finish();
    file.replaceTarget();
}

std::string macroName(std::string_view name) {
    return upper(name);
}

void appendArrayBytes(std::string& out, std::span<const std::uint8_t> bytes) {
    appendByteList(out, bytes, 16, "    ");
}

std::string cHeaderOpening(std::string_view comment, std::string_view name, bool progmem) {
    const std::string macro = upper(name);
    std::string out = "/* " + std::string(comment) + " */\n";
    out += "#ifndef " + macro + "_H\n#define " + macro + "_H\n\n";
    out += "#include <stdint.h>\n";
    if (progmem)
        out += "#ifdef __AVR__\n"
               "#include <avr/pgmspace.h>\n"
               "#elif !defined(PROGMEM)\n"
               "#define PROGMEM\n"
               "#endif\n";
    return out;
}

} // namespace dm

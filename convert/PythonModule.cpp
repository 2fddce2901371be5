/*
 * Turns picture bytes into the text of a MicroPython module. The module is made of three pieces:
 * an opening that stops inside a bytes literal, the escaped bytes, and a closing that ends the
 * literal and the call. pythonByteText() checks the name, format and size before it builds any
 * text, and pythonModuleText() joins the pieces for a whole picture. The name checks and
 * pythonNameFrom() share one list of reserved words.
 */
#include "convert/PythonModule.h"

#include "base/Error.h"
#include "base/Hex.h"
#include "convert/Target.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace dm {

namespace {

// Python's keywords (soft ones too: `match = ...` works, but reads badly) and
// the module's own words.
constexpr std::string_view kReserved[] = {
    "False", "None", "True", "and", "as", "assert", "async", "await", "break", "case", "class",
    "continue", "def", "del", "elif", "else", "except", "finally", "for", "from", "global", "if",
    "import", "in", "is", "lambda", "match", "nonlocal", "not", "or", "pass", "raise", "return",
    "try", "type", "while", "with", "yield", "_",
    // the module's own words
    "framebuf", "WIDTH", "HEIGHT"};

bool isReserved(std::string_view name) {
    return std::find(std::begin(kReserved), std::end(kReserved), name) != std::end(kReserved);
}

} // namespace

// Printable ASCII as it is, every other byte, the quote and the backslash as \xHH.
void appendPythonBytes(std::string& out, std::span<const std::uint8_t> bytes) {
    const std::size_t at = out.size();
    // Makes room for the longest case, four characters a byte, so the loop can write through a
    // bare pointer; the last resize cuts off what was not used.
    out.resize(at + bytes.size() * 4);
    char* p = out.data() + at;
    for (const std::uint8_t byte : bytes) {
        // A double quote needs no escape, as the literal stands in single quotes. The byte 0x41
        // goes out as A, while 0x0A takes four characters.
        if (byte >= 0x20 && byte < 0x7f && byte != '\'' && byte != '\\') {
            *p++ = static_cast<char>(byte);
        } else {
            *p++ = '\\';
            *p++ = 'x';
            std::memcpy(p, kHexPairs.of(byte), 2);
            p += 2;
        }
    }
    out.resize(static_cast<std::size_t>(p - out.data()));
}

void checkPythonName(std::string_view name) {
    checkIdentifierChars(name, "variable");
    if (isReserved(name))
        throw Error("The variable name \"" + std::string(name) +
                    "\" is a word of Python or of the module and cannot name the frame buffer");
}

void checkNameIn(std::string_view name, bool python) {
    if (python)
        checkPythonName(name);
    else
        checkArrayName(name);
}

std::string pythonNameFrom(std::string_view baseName) {
    std::string name = identifierFrom(baseName);
    // "class" becomes "class_" and "_" becomes "__". No reserved word is another one with "_"
    // added, so one is enough.
    if (isReserved(name))
        name += '_';
    return name;
}

namespace {

// Keeps the two fixed pieces ready made, so only the bytes between them are formed as they arrive.
class PythonText : public ByteText {
public:
    PythonText(std::string opening, std::string closing)
        : opening_(std::move(opening)), closing_(std::move(closing)) {}
    std::string opening() const override { return opening_; }
    void appendBytes(std::string& out, std::span<const std::uint8_t> bytes) override {
        appendPythonBytes(out, bytes);
    }
    std::string closing() const override { return closing_; }

private:
    std::string opening_, closing_;
};

} // namespace

std::unique_ptr<ByteText> pythonByteText(std::int32_t width, std::int32_t height, ByteFormat format,
                                         const ArrayTexts& texts, OnesRule ones) {
    checkPythonName(texts.name);
    // Asked for before any text is formed, so a format framebuf has no mode for is refused here.
    const std::string_view mode = frameBufferModeOf(format);
    if (width == 0 || height == 0)
        throw Error("A picture without pixels cannot be exported as a MicroPython module");
    std::string out = "# " + arrayTitle(width, height, format, texts, ones) + "\n";
    out += "import framebuf\n\n";
    out += "WIDTH = " + std::to_string(width) + "\n";
    out += "HEIGHT = " + std::to_string(height) + "\n";
    // Ends just after the opening quote. What follows must come from appendBytes(), and the
    // closing has to begin with the matching quote.
    out += texts.name + " = framebuf.FrameBuffer(bytearray(b'";
    return std::make_unique<PythonText>(std::move(out),
                                        "'), WIDTH, HEIGHT, framebuf." + std::string(mode) + ")\n");
}

std::string pythonModuleText(const Image& picture, ByteFormat format, const ArrayTexts& texts,
                             OnesRule ones) {
    const std::unique_ptr<ByteText> text =
        pythonByteText(picture.width(), picture.height(), format, texts, ones);
    return byteText(*text, pictureBytes(picture, format, ones));
}

void writePythonModule(const std::string& path, const Image& picture, ByteFormat format,
                       const ArrayTexts& texts, OnesRule ones) {
    writeTextFile(path, pythonModuleText(picture, format, texts, ones));
}

} // namespace dm

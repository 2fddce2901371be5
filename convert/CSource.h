#pragma once

#include "convert/ByteFormat.h"
#include "convert/ByteText.h"
#include "convert/Target.h"
#include "picture/Image.h"

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace dm {

// Throws dm::Error with a message saying why, when the name cannot name an
// array in C and C++ source: letters, digits and "_", not starting with a
// digit, no keyword of either language, no name the header itself uses.
void checkArrayName(std::string_view name);

// The part of the checks above that C and Python share; `what` names the
// thing named ("array", "variable") in the messages.
void checkIdentifierChars(std::string_view name, std::string_view what);
// The base name with every character but letters, digits and "_" made "_",
// "image_" before a leading digit, "image" for an empty name.
std::string identifierFrom(std::string_view baseName);

// A name that passes checkArrayName, made from a file's base name: every
// character but letters, digits and "_" becomes "_"; a leading digit gets
// "image_" before it, a keyword "_" after it; an empty name becomes "image".
std::string arrayNameFrom(std::string_view baseName);

// What a C header or an X bitmap says about its picture besides the pixels.
struct ArrayTexts {
    std::string name;        // checked with checkArrayName
    std::string pictureName; // Latin-1, shown in the header's first comment line; may be empty
};

// Which pixels are 1 bits, and how the array is declared.
struct ArrayStyle {
    OnesRule ones = OnesRule::Dark;
    Declaration declaration = Declaration::Progmem; // Progmem or Const
    bool compress = false;                          // run-length encoded, decoded by dotmason_rle.h
};

// The bytes a header's array holds: run-length encoded when asked and when
// that makes them fewer, else the picture's bytes as they are.
struct StoredBytes {
    std::vector<std::uint8_t> bytes;
    std::size_t plainSize = 0; // the picture's bytes, what decoding gives
    bool compressed = false;
};
StoredBytes storedBytes(std::vector<std::uint8_t> plain, bool compress);

// With style.compress the header also defines NAME_SIZE (bytes decoded),
// NAME_STORED_SIZE (bytes in the array) and NAME_COMPRESSED (1 when they are
// run-length encoded), and includes dotmason_rle.h.
//
// A C header holding the picture's bytes in the format as
// `static const uint8_t NAME[COUNT] PROGMEM` (without PROGMEM for
// Declaration::Const), with NAME_WIDTH and NAME_HEIGHT defines, an include
// guard and LF line ends; it compiles as C99, as C++ and with avr-gcc, where
// a PROGMEM array goes to program memory. Its first line names the picture,
// its size, the format, the 1-bit rule and the targets that take the format.
std::string cHeaderText(const Image& picture, ByteFormat format, const ArrayTexts& texts,
                        const ArrayStyle& style = {});

// The first comment line's text of a header (and a MicroPython module) of a
// width x height picture: "logo.png: 13 x 11 pixels, Vertical pages, 1 bits
// are dark pixels; targets ssd1306, sh1106, ks0108".
std::string arrayTitle(std::int32_t width, std::int32_t height, ByteFormat format,
                       const ArrayTexts& texts, OnesRule ones);

// An X bitmap of the picture: NAME_width, NAME_height and NAME_bits.
std::string xbmText(const Image& picture, const ArrayTexts& texts, OnesRule ones = OnesRule::Dark);

// The same texts as ByteText, for bytes that come a run at a time; each
// checks the name and the size as the texts above do. The raw bytes refuse
// an empty picture too.
std::unique_ptr<ByteText> cHeaderByteText(std::int32_t width, std::int32_t height,
                                          ByteFormat format, const ArrayTexts& texts,
                                          const ArrayStyle& style = {});
std::unique_ptr<ByteText> xbmByteText(std::int32_t width, std::int32_t height,
                                      const ArrayTexts& texts);
std::unique_ptr<ByteText> rawByteText(std::int32_t width, std::int32_t height);

// Write the texts above to a file, atomically; errors name the file.
void writeCHeader(const std::string& path, const Image& picture, ByteFormat format,
                  const ArrayTexts& texts, const ArrayStyle& style = {});
void writeXbm(const std::string& path, const Image& picture, const ArrayTexts& texts,
              OnesRule ones = OnesRule::Dark);
// The bytes alone, as --bin and the raw target write them.
void writeRawBytes(const std::string& path, const Image& picture, ByteFormat format, OnesRule ones);
// The text written whole to the file, atomically; errors name the file.
void writeTextFile(const std::string& path, const std::string& text);

// The name as one line of a block comment or a Python comment: control
// characters become "?", "*/" is broken.
std::string commentSafe(std::string_view text);

// Pieces of C text that the headers of several pictures share with these:
// the name in capitals for the macros, and an array's bytes, 16 a line.
std::string macroName(std::string_view name);
void appendArrayBytes(std::string& out, std::span<const std::uint8_t> bytes);
// The comment line, the include guard NAME_H and <stdint.h>; with `progmem`
// the lines that put a PROGMEM array in program memory on AVR and make
// PROGMEM empty elsewhere.
std::string cHeaderOpening(std::string_view comment, std::string_view name, bool progmem);

} // namespace dm

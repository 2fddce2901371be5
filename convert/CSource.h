#pragma once

#include "convert/ByteFormat.h"
#include "picture/Image.h"

#include <string>
#include <string_view>

namespace dm {

// Throws dm::Error with a message saying why, when the name cannot name an
// array in C and C++ source: letters, digits and "_", not starting with a
// digit, no keyword of either language, no name the header itself uses.
void checkArrayName(std::string_view name);

// A name that passes checkArrayName, made from a file's base name: every
// character but letters, digits and "_" becomes "_"; a leading digit gets
// "image_" before it, a keyword "_" after it; an empty name becomes "image".
std::string arrayNameFrom(std::string_view baseName);

// What a C header or an X bitmap says about its picture besides the pixels.
struct ArrayTexts {
    std::string name;        // checked with checkArrayName
    std::string pictureName; // Latin-1, shown in the header's first comment line; may be empty
};

// A C header holding the picture's bytes in the format as
// `static const uint8_t NAME[COUNT] PROGMEM`, with NAME_WIDTH and
// NAME_HEIGHT defines, an include guard and LF line ends; it compiles as
// C99, as C++ and with avr-gcc, where the array goes to program memory.
std::string cHeaderText(const Image& picture, ByteFormat format, const ArrayTexts& texts);

// An X bitmap of the picture: NAME_width, NAME_height and NAME_bits.
std::string xbmText(const Image& picture, const ArrayTexts& texts);

// Write the texts above to a file, atomically; errors name the file.
void writeCHeader(const std::string& path, const Image& picture, ByteFormat format,
                  const ArrayTexts& texts);
void writeXbm(const std::string& path, const Image& picture, const ArrayTexts& texts);

} // namespace dm

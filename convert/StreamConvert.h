#pragma once

#include "convert/Conversion.h"

#include <optional>
#include <string>

namespace dm {

// Converts a BMP file as convertPicture() converts the picture read from it,
// to the byte, without holding the picture. An uncompressed file's rows are
// read a block at a time and go through the picture reader's row decoding
// and the conversion's pixel test and byte forming: memory stays at a few rows
// and the output buffers whatever the picture's size. Run-length data is
// expanded into one bit a pixel.
//
// For anything else (another format, headers the BMP reader refuses) it
// returns nothing and has written nothing: the caller reads the picture, and
// the picture reader gives its own message. A file that cannot be opened or is
// no regular file throws as the picture reader does, and pixel data that ends
// too soon throws "Stream read error" before any output is written.
std::optional<ConversionOutcome> convertBmpFile(Layout layout, const std::string& path,
                                                ConversionInput& input, ConversionState& state);

} // namespace dm

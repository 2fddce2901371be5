#pragma once

#include "convert/Conversion.h"
#include "picture/ColorRows.h"

#include <optional>
#include <string>

namespace dm {

// convertPicture() of a picture that comes a row at a time.
ConversionOutcome convertPictureRows(Layout layout, ColorRows& rows, const std::string& path,
                                     ConversionInput& input, ConversionState& state);

// Converts a picture file as convertPicture() converts the picture read from
// it, to the byte, without holding the picture: the rows of an uncompressed
// BMP or a PNG that is not interlaced (see openPictureRows()) go through the
// conversion's pixel test and byte forming as they are read, so memory stays
// at a few rows and the output buffers whatever the picture's size. A
// run-length BMP is expanded into one bit a pixel.
//
// For anything else (another format, an interlaced PNG, headers the BMP
// reader refuses) it returns nothing and has written nothing: the caller
// reads the picture, and the picture reader gives its own message. A file
// that cannot be opened or is no regular file throws as the picture reader
// does, and pixel data that ends too soon or is damaged throws the reader's
// message ("Stream read error", "Cannot read PATH: REASON") before any output
// is written.
std::optional<ConversionOutcome> convertFileRows(Layout layout, const std::string& path,
                                                 ConversionInput& input, ConversionState& state);

} // namespace dm

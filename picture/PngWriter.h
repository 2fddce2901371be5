#pragma once

#include "picture/Image.h"

#include <cstdint>
#include <string>
#include <vector>

namespace dm {

// The picture as a PNG file's bytes: 1-bit greyscale when every pixel is black
// or white, else 8-bit RGB. Throws dm::Error when libpng cannot encode it.
std::vector<std::uint8_t> encodePng(const Image& picture);

// Writes the PNG as the whole new contents of the file, atomically; errors
// name the file.
void writePngFile(const Image& picture, const std::string& path);

// A PNG when the name ends in ".png" (any letter case), else a BMP (1-bit for
// a new picture of black and white only); atomically, as an output that can
// be made again.
void writePngOrBmpFile(const Image& picture, const std::string& path);

} // namespace dm

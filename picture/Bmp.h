#pragma once

#include "base/Error.h"
#include "base/OutputFile.h"
#include "picture/Image.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace dm {

// What is no BMP, in the words users know from other programs.
inline constexpr const char* kBmpNotValid = "Bitmap image is not valid";

// Reads a BMP: OS/2 (12-byte) and Windows (40, 52, 56, 108 and 124-byte)
// headers; 1, 4 and 8 bits with a colour table, 16, 24 and 32 bits with or
// without bit-field masks; RLE8 and RLE4; rows from the bottom or the top.
// Alpha is ignored. The picture's form records how the file stored it.
// Throws dm::Error: kBmpNotValid for what is no BMP or a header that makes
// no sense, kStreamReadError for data that ends too soon, and a message naming
// the size for pictures past kMaxSide / kMaxPixels (before anything is allocated).
Image readBmp(std::span<const std::uint8_t> bytes);

// Writes a picture as a BMP in its own form when that form can be written:
// a picture read from an uncompressed file goes back with its depth, colour
// table, masks, header kind and row order. New pictures and pictures read
// from run-length encoded files are written at 24 bits. Pictures with a
// colour table get, for each pixel, the nearest colour of the table.
std::vector<std::uint8_t> writeBmp(const Image& image);

// The same on files. Failures throw dm::Error with "Cannot open file ..." or
// "Cannot create file ..." naming the file and the system's reason. A failed
// write leaves an existing file as it was; a saved picture (Kept) is on the
// disk when the write returns.
Image readBmpFile(const std::string& path);
void writeBmpFile(const Image& image, const std::string& path,
                  Durability durability = Durability::Kept);

} // namespace dm

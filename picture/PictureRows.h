#pragma once

#include "base/InputFile.h"
#include "picture/ColorRows.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace dm {

// A picture file whose rows can be read one at a time without holding the
// picture: an uncompressed BMP (its rows read from the file a block at a
// time) or a PNG that is not interlaced (decoded a row at a time as the file
// is read). Nothing for any other file: a run-length BMP, an interlaced PNG,
// another format, headers the BMP reader refuses; the caller then reads the
// picture whole, and the reader gives its own message.
//
// `head` holds the file's first bytes (all of a BMP's headers and table).
// Pixel data that ends too soon throws "Stream read error" (BMP) or "Cannot
// read PATH: REASON" (PNG), as reading the picture whole would.
std::unique_ptr<ColorRows> openPictureRows(InputFile file, std::span<const std::uint8_t> head);

// The same on a file's name: opened and refused as the picture reader opens
// and refuses it.
std::unique_ptr<ColorRows> openPictureRows(const std::string& path);

// The first bytes of a file that openPictureRows() needs: enough for every
// BMP header and the largest colour table.
std::uint64_t pictureHeadSize(const InputFile& file);

// What reading a width-pixel-wide picture row by row keeps in memory at most,
// whatever its height, for a budget of memory.
std::uint64_t pictureRowsMemory(std::int32_t width);

} // namespace dm

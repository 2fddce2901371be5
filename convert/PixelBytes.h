#pragma once

#include "picture/Image.h"

#include <cstddef>
#include <cstdint>

namespace dm {

constexpr bool pixelBit(Color c) {
    return isDark(c);
}

// Bands of eight rows in the vertical layout; the last one may reach below the picture.
constexpr std::int32_t bandCount(std::int32_t height) {
    return height / 8 + (height % 8 != 0);
}
// Bytes of one row in the horizontal layout; the last one may reach past the right edge.
constexpr std::int32_t rowByteCount(std::int32_t width) {
    return width / 8 + (width % 8 != 0);
}

// The picture.width() bytes of one band: bit k of byte x is the pixel of
// column x, row 8 * band + k. Rows below the picture give 0 bits.
void formBandBytes(const Image& picture, std::int32_t band, std::uint8_t* out);

// The rowByteCount(picture.width()) bytes of row y: byte j holds columns
// 8j (bit 7) to 8j + 7 (bit 0). Columns past the right edge give 0 bits.
void formRowBytes(const Image& picture, std::int32_t y, std::uint8_t* out);

// Mirrors the bits of each byte (bit 0 becomes bit 7): the other bit order of
// either layout.
void reverseBits(std::uint8_t* bytes, std::size_t count);

} // namespace dm

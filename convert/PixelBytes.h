#pragma once

#include "picture/Image.h"

#include <cstddef>
#include <cstdint>
#include <vector>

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

// Packs the pixels of a row the way the horizontal layout does: eight to a
// byte, the leftmost in bit 7, 0 bits past the last one. dark(x) says whether
// the pixel of column x gives a 1 bit; every reader of rows packs through this.
template <class Dark> void packRowBits(std::int32_t width, std::uint8_t* out, Dark&& dark) {
    const std::int32_t whole = width / 8;
    for (std::int32_t j = 0; j < whole; ++j) {
        unsigned byte = 0;
        for (int i = 0; i < 8; ++i)
            byte = byte << 1 | unsigned{dark(8 * j + i)};
        out[j] = static_cast<std::uint8_t>(byte);
    }
    if (width % 8 != 0) {
        unsigned byte = 0;
        for (std::int32_t x = whole * 8; x < width; ++x)
            byte |= unsigned{dark(x)} << (7 - (x - whole * 8));
        out[whole] = static_cast<std::uint8_t>(byte);
    }
}

// packRowBits() for a row of colours, with pixelBit() as the test.
void packColorBits(const Color* row, std::int32_t width, std::uint8_t* out);

// The width bytes of a band from the packed rows of packRowBits: `rows` rows
// (at most eight, the band's top row first) of rowBytes bytes each, one after
// the other in `bits`. Bit k of byte x is the pixel of column x in row k;
// rows past `rows` give 0 bits.
void formBandFromRowBits(const std::uint8_t* bits, std::size_t rowBytes, int rows,
                         std::int32_t width, std::uint8_t* out);

// A band formed from `rows` rows of colours (at most eight, the band's top row
// first; rowAt(k) gives row k), packed into `scratch` (eight rows of
// rowByteCount(width) bytes) on the way.
template <class RowAt>
void formBand(std::int32_t width, int rows, std::uint8_t* scratch, std::uint8_t* out,
              RowAt&& rowAt) {
    const auto rowBytes = static_cast<std::size_t>(rowByteCount(width));
    for (int k = 0; k < rows; ++k)
        packColorBits(rowAt(k), width, scratch + k * rowBytes);
    formBandFromRowBits(scratch, rowBytes, rows, width, out);
}

// The picture.width() bytes of one band: bit k of byte x is the pixel of
// column x, row 8 * band + k. Rows below the picture give 0 bits.
void formBandBytes(const Image& picture, std::int32_t band, std::uint8_t* out);

// The rowByteCount(picture.width()) bytes of row y: byte j holds columns
// 8j (bit 7) to 8j + 7 (bit 0). Columns past the right edge give 0 bits.
void formRowBytes(const Image& picture, std::int32_t y, std::uint8_t* out);

// Both layouts' bytes of a picture, line by line from the top, for a
// conversion; it keeps the scratch rows a band is formed from.
class PictureLines {
public:
    explicit PictureLines(const Image& picture);
    void band(std::int32_t band, std::uint8_t* out);
    void row(std::int32_t y, std::uint8_t* out) const { formRowBytes(picture_, y, out); }

private:
    const Image& picture_;
    std::vector<std::uint8_t> bits_;
};

// Mirrors the bits of each byte (bit 0 becomes bit 7): the other bit order of
// either layout.
void reverseBits(std::uint8_t* bytes, std::size_t count);

} // namespace dm

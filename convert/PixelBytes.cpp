#include "convert/PixelBytes.h"

#include <algorithm>
#include <cstring>

namespace dm {

void formBandBytes(const Image& picture, std::int32_t band, std::uint8_t* out) {
    const std::int32_t width = picture.width();
    if (width == 0)
        return; // out may then be null
    std::memset(out, 0, static_cast<std::size_t>(width));
    const std::int32_t top = band * 8;
    const std::int32_t rows = std::min(8, picture.height() - top);
    for (std::int32_t k = 0; k < rows; ++k) {
        const Color* row = picture.row(top + k);
        for (std::int32_t x = 0; x < width; ++x)
            out[x] |= static_cast<std::uint8_t>(pixelBit(row[x]) << k);
    }
}

void formRowBytes(const Image& picture, std::int32_t y, std::uint8_t* out) {
    const std::int32_t width = picture.width();
    const Color* row = picture.row(y);
    const std::int32_t whole = width / 8;
    for (std::int32_t j = 0; j < whole; ++j) {
        const Color* p = row + 8 * j;
        unsigned byte = 0;
        for (int i = 0; i < 8; ++i)
            byte = byte << 1 | unsigned{pixelBit(p[i])};
        out[j] = static_cast<std::uint8_t>(byte);
    }
    if (width % 8 != 0) {
        unsigned byte = 0;
        for (std::int32_t x = whole * 8; x < width; ++x)
            byte |= unsigned{pixelBit(row[x])} << (7 - (x - whole * 8));
        out[whole] = static_cast<std::uint8_t>(byte);
    }
}

namespace {

struct ReversedBytes {
    std::uint8_t of[256];
    constexpr ReversedBytes() : of() {
        for (int b = 0; b < 256; ++b) {
            int r = 0;
            for (int i = 0; i < 8; ++i)
                r |= ((b >> i) & 1) << (7 - i);
            of[b] = static_cast<std::uint8_t>(r);
        }
    }
};
constexpr ReversedBytes kReversed;

} // namespace

void reverseBits(std::uint8_t* bytes, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i)
        bytes[i] = kReversed.of[bytes[i]];
}

} // namespace dm

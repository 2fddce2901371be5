#include "convert/PixelBytes.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace dm {

namespace {

// Mirrors an 8 x 8 bit matrix held one row a byte (row k in byte k) about its
// diagonal: bit j of byte k becomes bit k of byte j.
constexpr std::uint64_t transpose8(std::uint64_t x) {
    std::uint64_t t = (x ^ (x >> 7)) & 0x00AA00AA00AA00AAull;
    x ^= t ^ (t << 7);
    t = (x ^ (x >> 14)) & 0x0000CCCC0000CCCCull;
    x ^= t ^ (t << 14);
    t = (x ^ (x >> 28)) & 0x00000000F0F0F0F0ull;
    x ^= t ^ (t << 28);
    return x;
}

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

void packColorBits(const Color* row, std::int32_t width, std::uint8_t* out) {
    std::int32_t j = 0;
#if defined(__SSE2__)
    // pixelBit() four pixels at a time: the colour below middle grey.
    const __m128i colour = _mm_set1_epi32(0xFFFFFF);
    const __m128i grey = _mm_set1_epi32(0x808080);
    const auto darkMask = [&](const Color* p) {
        const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i dark = _mm_cmplt_epi32(_mm_and_si128(c, colour), grey);
        return static_cast<unsigned>(_mm_movemask_ps(_mm_castsi128_ps(dark)));
    };
    for (; j < width / 8; ++j) {
        const Color* p = row + 8 * j;
        // The mask has the first pixel in bit 0; the layout wants it in bit 7.
        out[j] = kReversed.of[darkMask(p) | darkMask(p + 4) << 4];
    }
#endif
    packRowBits(width - 8 * j, out + j,
                [row = row + 8 * j](std::int32_t x) { return pixelBit(row[x]); });
}

namespace {

void packPictureRow(const Image& picture, std::int32_t y, std::uint8_t* out) {
    packColorBits(picture.row(y), picture.width(), out);
}

} // namespace

void formBandFromRowBits(const std::uint8_t* bits, std::size_t rowBytes, int rows,
                         std::int32_t width, std::uint8_t* out) {
    const auto groups = static_cast<std::size_t>(rowByteCount(width));
    const auto matrixAt = [&](std::size_t j, int count) {
        std::uint64_t matrix = 0;
        for (int k = 0; k < count; ++k)
            matrix |= std::uint64_t{bits[k * rowBytes + j]} << (8 * k);
        return matrix;
    };
    // Bit 7 of a packed byte is its group's first column: that column's byte
    // is the transposed matrix's byte 7.
    const auto columns = [](std::uint64_t matrix) { return __builtin_bswap64(transpose8(matrix)); };
    const std::size_t whole = static_cast<std::size_t>(width) / 8;
    std::size_t j = 0;
    if (rows == 8) {
        for (; j < whole; ++j) {
            const std::uint64_t c = columns(matrixAt(j, 8));
            std::memcpy(out + 8 * j, &c, 8);
        }
    }
    for (; j < groups; ++j) {
        const std::uint64_t c = columns(matrixAt(j, rows));
        const std::size_t left = static_cast<std::size_t>(width) - 8 * j;
        std::memcpy(out + 8 * j, &c, std::min<std::size_t>(8, left));
    }
}

void formBandBytes(const Image& picture, std::int32_t band, std::uint8_t* out) {
    PictureLines(picture).band(band, out);
}

void formRowBytes(const Image& picture, std::int32_t y, std::uint8_t* out) {
    packPictureRow(picture, y, out);
}

PictureLines::PictureLines(const Image& picture)
    : picture_(picture), bits_(8 * static_cast<std::size_t>(rowByteCount(picture.width()))) {}

void PictureLines::band(std::int32_t band, std::uint8_t* out) {
    const std::int32_t top = band * 8;
    formBand(picture_.width(), std::min(8, picture_.height() - top), bits_.data(), out,
             [&](int k) { return picture_.row(top + k); });
}

void reverseBits(std::uint8_t* bytes, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i)
        bytes[i] = kReversed.of[bytes[i]];
}

} // namespace dm

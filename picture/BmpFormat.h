#pragma once

// Layout facts shared by the BMP reader and writer.

#include <bit>
#include <cstddef>
#include <cstdint>

namespace dm::bmp {

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::uint32_t kOs2HeaderSize = 12;
constexpr std::uint32_t kInfoHeaderSize = 40;

// Compression codes of the Windows info header.
constexpr std::uint32_t kRgb = 0;
constexpr std::uint32_t kRle8 = 1;
constexpr std::uint32_t kRle4 = 2;
constexpr std::uint32_t kBitFields = 3;

inline std::uint16_t le16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}
inline std::uint32_t le32(const std::uint8_t* p) {
    return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 |
           std::uint32_t{p[3]} << 24;
}

// Rows are padded to whole 32-bit words.
inline std::uint64_t rowStride(std::int64_t width, int bitCount) {
    return (static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(bitCount) + 31) / 32 * 4;
}

// A mask must be one unbroken run of bits; an empty mask is a channel that is always 0.
inline bool isUsableMask(std::uint32_t mask) {
    if (mask == 0)
        return true;
    const std::uint32_t run = mask >> std::countr_zero(mask);
    return (run & (run + 1)) == 0;
}

// Masks that a 16 or 32-bit picture can use: each usable, no bit shared, none
// outside the pixel.
inline bool areUsableMasks(std::uint32_t r, std::uint32_t g, std::uint32_t b, int bitCount) {
    const std::uint64_t all = std::uint64_t{r} | g | b;
    const std::uint64_t sum = std::uint64_t{r} + g + b;
    return isUsableMask(r) && isUsableMask(g) && isUsableMask(b) && all == sum &&
           all >> bitCount == 0;
}

// One colour channel of a 16 or 32-bit pixel, scaled between its field width and 8 bits.
class Channel {
public:
    explicit Channel(std::uint32_t mask)
        : mask_(mask), shift_(mask ? std::countr_zero(mask) : 0), max_(mask >> shift_) {}

    std::uint8_t read(std::uint32_t pixel) const {
        if (max_ == 0)
            return 0;
        const std::uint64_t v = (pixel & mask_) >> shift_;
        return static_cast<std::uint8_t>((v * 255 + max_ / 2) / max_);
    }
    std::uint32_t write(std::uint8_t value) const {
        const std::uint64_t v = (std::uint64_t{value} * max_ + 127) / 255;
        return static_cast<std::uint32_t>(v << shift_) & mask_;
    }

private:
    std::uint32_t mask_;
    int shift_;
    std::uint32_t max_;
};

// The layout a 16 or 32-bit pixel has when the file names no masks.
constexpr std::uint32_t kDefault16[3] = {0x7C00, 0x03E0, 0x001F};
constexpr std::uint32_t kDefault32[3] = {0xFF0000, 0x00FF00, 0x0000FF};

} // namespace dm::bmp

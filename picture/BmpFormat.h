#pragma once

// Layout facts shared by the BMP reader, the writer and the converter that
// reads BMP rows straight from the file.

#include "picture/Image.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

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

// What the file and info headers say about the pixels.
struct Info {
    std::uint32_t size = 0;
    std::int64_t width = 0;
    std::int64_t height = 0; // negative for rows stored from the top
    int bitCount = 0;
    std::uint32_t compression = kRgb;
    std::uint32_t colorsUsed = 0;
    std::uint32_t masks[3] = {0, 0, 0}; // as the file gives them (bit fields only)
    std::uint32_t offsetField = 0;      // where the file says its pixels start

    std::int32_t rows() const { return static_cast<std::int32_t>(height < 0 ? -height : height); }
    bool topDown() const { return height < 0; }
    bool runLength() const { return compression == kRle8 || compression == kRle4; }
};

// The headers at the start of `bytes`. Throws dm::Error: "Bitmap image is not
// valid" for what is no BMP or a header that makes no sense, "Stream read
// error" when the bytes end inside them, and the size refusal for pictures
// past the limits.
Info readHeader(std::span<const std::uint8_t> bytes);
// The same without the size refusal, for a picture whose rows are read one at
// a time and never held.
Info readHeaderOfAnySize(std::span<const std::uint8_t> bytes);

// The header kind of a header size (refused as not valid for any other) and
// back; a picture without a header kind is written with the 40-byte one.
PictureForm::Header headerKind(std::uint32_t size);
std::uint32_t headerSize(PictureForm::Header kind);

// The colour table, read from just after the header; OS/2 entries are three
// bytes and their count follows from where the pixels start.
std::vector<Color> readPalette(std::span<const std::uint8_t> bytes, const Info& h);

// Where the pixels start: the file's own offset, or right after the table.
std::uint32_t pixelOffset(const Info& h, std::size_t paletteSize);

// What a file's first bytes say: the headers, the colour table and where the
// pixels start, at any size; nothing where readHeaderOfAnySize() or
// readPalette() would throw.
struct Head {
    Info info;
    std::vector<Color> palette;
    std::uint32_t offset = 0;
};
std::optional<Head> readHead(std::span<const std::uint8_t> bytes);

// Bytes of pixel data an uncompressed picture needs: the last row's padding
// may be missing, its pixels may not.
std::uint64_t pixelBytesNeeded(const Info& h);

// The masks 16 and 32-bit pixels are read with: the file's, or the default layout.
std::array<std::uint32_t, 3> pixelMasks(const Info& h);

// Indices past the end of a short table show black. The table grows by black
// entries to the highest index the pixels use, so that saving the picture
// keeps those pixels black instead of moving them to the nearest table colour.
std::array<Color, 256> colorTable(const std::vector<Color>& palette);
void growPalette(std::vector<Color>& palette, unsigned highestIndex);

// The highest palette index a row of 1, 4 or 8-bit pixels uses.
unsigned highestIndex(const std::uint8_t* row, std::int32_t width, int bitCount);

// Turns the stored rows of an uncompressed picture into colours: table
// pictures through look-up tables, the others by their masks.
class RowDecoder {
public:
    // The palette as read; indices past its end give black.
    RowDecoder(const Info& h, const std::vector<Color>& palette);
    ~RowDecoder();
    RowDecoder(const RowDecoder&) = delete;
    RowDecoder& operator=(const RowDecoder&) = delete;

    // Reads the h.width pixels of a row; never reads past their last byte.
    void decode(const std::uint8_t* src, Color* dst) const;

private:
    struct Tables;
    std::int32_t width_;
    int bits_;
    std::array<std::uint32_t, 3> masks_;
    bool shuffle_ = false; // 24-bit rows with the processor's byte shuffle
    std::unique_ptr<Tables> tables_;
};

[[noreturn]] void throwNotValid();
[[noreturn]] void throwCutShort();

} // namespace dm::bmp

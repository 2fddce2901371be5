#pragma once

#include "base/Error.h"
#include "picture/LargeBuffer.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace dm {

// A colour packed as 0x00BBGGRR: red in the low byte, blue in the third.
using Color = std::uint32_t;

constexpr Color kBlack = 0x000000;
constexpr Color kWhite = 0xFFFFFF;

constexpr Color rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return Color{r} | Color{g} << 8 | Color{b} << 16;
}
constexpr std::uint8_t redOf(Color c) {
    return c & 0xFF;
}
constexpr std::uint8_t greenOf(Color c) {
    return (c >> 8) & 0xFF;
}
constexpr std::uint8_t blueOf(Color c) {
    return (c >> 16) & 0xFF;
}

// A pixel is dark, and gives a 1 bit on the display, when its packed colour
// 0x00BBGGRR is below 0x808080: blue decides first, then green, then red.
constexpr bool isDark(Color c) {
    return (c & 0xFFFFFF) < 0x808080;
}

// Limits on any picture this program holds, read or made: a side of at most
// kMaxSide pixels and at most kMaxPixels pixels in all (256 MB of pixels).
constexpr std::int32_t kMaxSide = 32768;
constexpr std::int64_t kMaxPixels = std::int64_t{64} * 1024 * 1024;

// How the picture was stored in the file it came from, so that saving can
// write it back the same way. A picture made in the program has the default
// form: no header kind, 24 bits, no table, no masks.
struct PictureForm {
    enum class Header { None, Os2, Info40, Info52, Info56, Info108, Info124 };
    enum class Compression { None, Rle8, Rle4, BitFields };

    Header header = Header::None;
    int bitCount = 24;
    Compression compression = Compression::None;
    std::vector<Color> palette;  // 1, 4 and 8-bit pictures
    std::uint32_t redMask = 0;   // bit-field masks of 16 and 32-bit pictures;
    std::uint32_t greenMask = 0; // all zero when the file gave none
    std::uint32_t blueMask = 0;
    bool topDown = false; // rows were stored from the top

    bool operator==(const PictureForm&) const = default;
};

// A raster picture: full-colour pixels, row by row from the top.
class Image {
public:
    Image() = default;
    // A picture of width x height pixels, every pixel `fill`. Sizes beyond the
    // limits above throw dm::Error.
    Image(std::int32_t width, std::int32_t height, Color fill = kWhite);
    // A picture whose pixels hold no defined colour yet, for code that sets
    // every pixel at once (a decoder); it saves filling a large buffer twice.
    struct Unset {};
    Image(std::int32_t width, std::int32_t height, Unset);

    std::int32_t width() const { return width_; }
    std::int32_t height() const { return height_; }
    bool contains(std::int32_t x, std::int32_t y) const {
        return x >= 0 && y >= 0 && x < width_ && y < height_;
    }

    // Unchecked access; the caller keeps x and y inside the picture.
    Color pixel(std::int32_t x, std::int32_t y) const { return pixels_[index(x, y)]; }
    void setPixel(std::int32_t x, std::int32_t y, Color c) { pixels_[index(x, y)] = c; }
    const Color* row(std::int32_t y) const { return pixels_.data() + index(0, y); }
    Color* row(std::int32_t y) { return pixels_.data() + index(0, y); }

    const PictureForm& form() const { return form_; }
    void setForm(PictureForm form) { form_ = std::move(form); }

    bool operator==(const Image&) const = default;

private:
    std::size_t index(std::int32_t x, std::int32_t y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
               static_cast<std::size_t>(x);
    }

    std::int32_t width_ = 0;
    std::int32_t height_ = 0;
    std::vector<Color, LargeBufferAllocator<Color>> pixels_;
    PictureForm form_;
};

// The refusal of a picture past the limits, in one wording for every format:
// "Picture of W x H pixels is too large (at most 32768 pixels a side and
// 67108864 pixels in all)". A reader of a named file puts "Cannot read FILE: "
// in front (see pictureReadError()).
class PictureTooLarge : public Error {
public:
    PictureTooLarge(std::int64_t width, std::int64_t height);
    std::int64_t width, height;
};

// Whether a picture of this size may be held.
bool fitsLimits(std::int64_t width, std::int64_t height);
// Throws PictureTooLarge when a picture of this size may not be held.
void checkPictureSize(std::int64_t width, std::int64_t height);
// A picture read a row at a time and never held may have any number of rows,
// each as wide as a picture held may be: throws PictureTooLarge for wider.
void checkRowWidth(std::int64_t width, std::int64_t height);

// "Cannot read FILE: REASON", the words for every picture file a reader refuses.
Error pictureReadError(const std::string& path, std::string_view reason);

// "Not enough memory to read FILE (W x H pixels)." (a sentence of its own).
Error pictureMemoryError(const std::string& path, std::int64_t width, std::int64_t height);

} // namespace dm

#pragma once

#include "picture/Image.h"

#include <cstdint>
#include <vector>

namespace dm::prepare {

// Brightness in 8.8 fixed point: kGreyStep is one level of the 0..255 scale,
// so a level compares with a threshold exactly and averages keep fractions.
constexpr std::int32_t kGreyStep = 256;
constexpr std::uint16_t kGreyWhite = 255 * kGreyStep;

// A picture as brightness only, row by row from the top. Brightness is linear
// in the colour channels, so averaging it equals averaging the colours first.
struct GreyPlane {
    GreyPlane() = default;
    GreyPlane(std::int32_t width, std::int32_t height);

    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<std::uint16_t, LargeBufferAllocator<std::uint16_t>> values;

    std::uint16_t* row(std::int32_t y) {
        return values.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
    }
    const std::uint16_t* row(std::int32_t y) const {
        return values.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
    }
};

// (299 R + 587 G + 114 B) / 1000 of a colour, in kGreyStep units, rounded down:
// its whole part is the brightness level exactly. The sum times 32 is exact
// in a float, and a correctly rounded division by 125 never crosses a whole
// number (a fraction is at least 1/125 away from it), so the float division,
// which vectorises, rounds down exactly as the integer one.
inline std::uint16_t greyOf(Color c) {
    const std::uint32_t sum =
        299u * (c & 0xFF) + 587u * ((c >> 8) & 0xFF) + 114u * ((c >> 16) & 0xFF);
    return static_cast<std::uint16_t>(static_cast<float>(sum * (kGreyStep / 8)) / 125.0f);
}

// Whether the picture is black and white already: every pixel pure black or
// white, or a 1-bit file.
bool isOneBit(const Image& picture);

// The brightness of a row of n pixels.
void greyRow(const Color* in, std::uint16_t* out, std::int32_t n);
GreyPlane toGrey(const Image& picture);

// Rows of brightness: those of a plane, or those of a picture worked out one
// at a time into a row buffer, so that a picture toned at its own size needs
// no grey copy of itself.
class GreyRows {
public:
    explicit GreyRows(const GreyPlane& plane) : plane_(&plane) {}
    explicit GreyRows(const Image& picture)
        : picture_(&picture), buffer_(static_cast<std::size_t>(picture.width())) {}

    std::int32_t width() const { return plane_ ? plane_->width : picture_->width(); }
    std::int32_t height() const { return plane_ ? plane_->height : picture_->height(); }
    // Row y, valid until the next call.
    const std::uint16_t* row(std::int32_t y);

private:
    const GreyPlane* plane_ = nullptr;
    const Image* picture_ = nullptr;
    std::vector<std::uint16_t> buffer_;
};

// Whether a turn by `rotate` degrees swaps width and height.
inline bool quarterTurn(int rotate) {
    return rotate == 90 || rotate == 270;
}

// The plane turned clockwise by 0, 90, 180 or 270 degrees, then mirrored.
GreyPlane orient(GreyPlane plane, int rotate, bool flipHorizontal, bool flipVertical);

} // namespace dm::prepare

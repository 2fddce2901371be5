#pragma once

#include "picture/ColorRows.h"
#include "picture/Image.h"

#include <algorithm>
#include <cstdint>
#include <memory>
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
// The same for rows: whether any pixel of the row is neither.
bool hasGrey(const Color* row, std::int32_t width);

// The brightness of a row of n pixels.
void greyRow(const Color* in, std::uint16_t* out, std::int32_t n);
GreyPlane toGrey(const Image& picture);

// Rows of brightness, one at a time from the top.
class GreySource {
public:
    virtual ~GreySource() = default;
    virtual std::int32_t width() const = 0;
    virtual std::int32_t height() const = 0;
    // The next row, valid until the next call.
    virtual const std::uint16_t* next() = 0;
    // Reads the rows not asked for, so that a file is read to its end.
    virtual void readRest() {}
};

// The rows of a plane.
class PlaneRows : public GreySource {
public:
    explicit PlaneRows(const GreyPlane& plane) : plane_(plane) {}
    std::int32_t width() const override { return plane_.width; }
    std::int32_t height() const override { return plane_.height; }
    const std::uint16_t* next() override { return plane_.row(at_++); }

private:
    const GreyPlane& plane_;
    std::int32_t at_ = 0;
};

// The brightness of colour rows, worked out one row at a time into a row
// buffer, so that no grey copy of a picture is made; `mirrored`, each row
// right to left.
class ColorGreyRows : public GreySource {
public:
    ColorGreyRows(std::unique_ptr<ColorRows> rows, bool mirrored)
        : rows_(std::move(rows)), buffer_(static_cast<std::size_t>(rows_->width())),
          mirrored_(mirrored) {}
    std::int32_t width() const override { return rows_->width(); }
    std::int32_t height() const override { return rows_->height(); }
    const std::uint16_t* next() override {
        ++at_;
        greyRow(rows_->next(), buffer_.data(), rows_->width());
        if (mirrored_)
            std::reverse(buffer_.begin(), buffer_.end());
        return buffer_.data();
    }
    void readRest() override {
        for (; at_ < rows_->height(); ++at_)
            rows_->next();
    }

private:
    std::unique_ptr<ColorRows> rows_;
    std::vector<std::uint16_t> buffer_;
    bool mirrored_;
    std::int32_t at_ = 0;
};

// Whether a turn by `rotate` degrees swaps width and height.
inline bool quarterTurn(int rotate) {
    return rotate == 90 || rotate == 270;
}

// The plane turned clockwise by 0, 90, 180 or 270 degrees, then mirrored.
GreyPlane orient(GreyPlane plane, int rotate, bool flipHorizontal, bool flipVertical);

} // namespace dm::prepare

#pragma once

#include "convert/Conversion.h"

#include <cstdint>
#include <span>
#include <vector>

namespace dm {

// The rectangle a drawing command names, in the units of its layout: the
// vertical layout counts x and width in pixels, y and height in 8-row pages;
// the horizontal layout counts x and width in 8-pixel bytes, y and height in
// pixels.
struct LcdArea {
    std::int64_t x = 0;
    std::int64_t y = 0;
    std::int64_t width = 0;
    std::int64_t height = 0;
};

// The size of a display in pixels, and in the units of each layout.
struct LcdSize {
    int width = 128;
    int height = 64;

    std::int64_t columnUnits(Layout layout) const;
    std::int64_t rowUnits(Layout layout) const;
    bool fits(Layout layout, const LcdArea& area) const;
};

// The pixels of a monochrome display, as the controller's display memory
// holds them. A pixel is on (dark on a backlit panel) or off.
class Lcd {
public:
    explicit Lcd(LcdSize size);

    const LcdSize& size() const { return size_; }
    int width() const { return size_.width; }
    int height() const { return size_.height; }
    bool pixel(int x, int y) const { return pixels_[index(x, y)] != 0; }

    void clear();

    // Draws the bytes into the area, row of units by row of units from the
    // top, in the layout's bit order. Bytes beyond the area are ignored; too
    // few bytes leave the rest of the area as it was; pixels outside the
    // display are dropped.
    void draw(Layout layout, const LcdArea& area, std::span<const std::uint8_t> bytes);

private:
    std::size_t index(int x, int y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(size_.width) +
               static_cast<std::size_t>(x);
    }
    void set(std::int64_t x, std::int64_t y, bool on);

    LcdSize size_;
    std::vector<std::uint8_t> pixels_;
};

} // namespace dm

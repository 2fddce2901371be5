/*
 * Holds one byte per pixel and draws packed bytes by turning each into eight pixels, with
 * positions and sizes converted between pixels and layout units.
 */
#include "receiver/Lcd.h"

#include <algorithm>

namespace dm {

Lcd::Lcd(LcdSize size)
    : size_(size),
      pixels_(static_cast<std::size_t>(size.width) * static_cast<std::size_t>(size.height), 0) {}

void Lcd::clear() {
    std::fill(pixels_.begin(), pixels_.end(), 0);
}

std::int64_t LcdSize::columnUnits(Layout layout) const {
    // Rounds up, so a display 122 pixels wide has 16 byte columns, the last one partly outside.
    return layout == Layout::Vertical ? width : (width + 7) / 8;
}

std::int64_t LcdSize::rowUnits(Layout layout) const {
    return layout == Layout::Vertical ? (height + 7) / 8 : height;
}

bool LcdSize::fits(Layout layout, const LcdArea& area) const {
    return area.x >= 0 && area.y >= 0 && area.width >= 0 && area.height >= 0 &&
           area.x + area.width <= columnUnits(layout) && area.y + area.height <= rowUnits(layout);
}

void Lcd::set(std::int64_t x, std::int64_t y, bool on) {
    // Clips single pixels, so draw needs no bounds of its own.
    if (x < 0 || y < 0 || x >= size_.width || y >= size_.height)
        return;
    pixels_[index(static_cast<int>(x), static_cast<int>(y))] = on;
}

void Lcd::draw(Layout layout, const LcdArea& area, std::span<const std::uint8_t> bytes) {
    if (area.width <= 0 || area.height <= 0)
        return;
    const std::size_t count = static_cast<std::size_t>(
        std::min<std::int64_t>(static_cast<std::int64_t>(bytes.size()), area.width * area.height));
    for (std::size_t i = 0; i < count; ++i) {
        const std::int64_t column = area.x + static_cast<std::int64_t>(i) % area.width;
        const std::int64_t row = area.y + static_cast<std::int64_t>(i) / area.width;
        const std::uint8_t byte = bytes[i];
        // Vertically bit 0 is the top pixel, so 0x01 in page 1 sets y 8; horizontally the highest
        // bit is leftmost, so 0x80 in byte column 1 sets x 8.
        for (int bit = 0; bit < 8; ++bit) {
            if (layout == Layout::Vertical)
                set(column, row * 8 + bit, (byte >> bit) & 1);
            else
                set(column * 8 + bit, row, (byte >> (7 - bit)) & 1);
        }
    }
}

} // namespace dm

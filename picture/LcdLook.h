#pragma once

#include "picture/Image.h"

#include <span>
#include <string_view>

namespace dm {

// How a monochrome panel looks: its background and a pixel that is on.
// Every view of display contents offers these.
struct LcdLook {
    std::string_view name;
    Color background;
    Color pixel;
};

inline constexpr LcdLook kLcdLooks[] = {
    {"Yellow-green backlight", rgb(0xA8, 0xC6, 0x4E), rgb(0x1F, 0x2A, 0x14)},
    {"Blue backlight", rgb(0x1F, 0x3F, 0xD0), rgb(0xEE, 0xF3, 0xFF)},
    {"Black OLED", rgb(0x00, 0x00, 0x00), rgb(0xFF, 0xFF, 0xFF)},
};

inline std::span<const LcdLook> allLcdLooks() {
    return kLcdLooks;
}

} // namespace dm

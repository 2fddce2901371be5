#pragma once

#include <cstdint>
#include <span>

namespace dm {

// How a monochrome panel looks: the colour of its background and of a pixel
// that is on, each as 0xRRGGBB. Viewers of display contents offer these.
struct LcdLook {
    const char* name;
    std::uint32_t background;
    std::uint32_t pixel;
};

inline constexpr LcdLook lcdLooks[] = {
    {"Yellow-green backlight", 0xA8C64E, 0x1F2A14},
    {"Blue backlight", 0x1F3FD0, 0xEEF3FF},
    {"Black OLED", 0x000000, 0xFFFFFF},
};

inline std::span<const LcdLook> allLcdLooks() {
    return lcdLooks;
}

} // namespace dm

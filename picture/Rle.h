#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace dm {

// Expands run-length encoded 8-bit (bitsPerIndex 8) or 4-bit (bitsPerIndex 4)
// picture data into one palette index per pixel, rows in file order (bottom
// row first). Pixels the data skips with end-of-line, delta or end-of-picture
// keep index 0; runs past the right edge or the top are dropped. Data cut off
// inside a command throws "Stream read error"; data that simply stops is taken
// as the end of the picture.
std::vector<std::uint8_t> expandRle(std::span<const std::uint8_t> data, int bitsPerIndex,
                                    std::int32_t width, std::int32_t height);

} // namespace dm

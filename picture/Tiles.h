#pragma once

#include "picture/Image.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace dm {

// How a sprite sheet is cut into tiles of one size: left to right, then top
// to bottom.
struct TileGrid {
    std::int32_t tileWidth = 0;
    std::int32_t tileHeight = 0;
    std::int32_t columns = 0;
    std::int32_t rows = 0;

    std::size_t count() const {
        return static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows);
    }
};

// The grid of tiles of tileWidth x tileHeight on a sheet of the given size.
// Throws dm::Error, naming the sheet (Latin-1) and giving the figures, for a
// tile side of 0, a tile larger than the sheet, or a sheet that is not a whole
// number of tiles.
TileGrid tileGrid(std::int32_t sheetWidth, std::int32_t sheetHeight, std::int32_t tileWidth,
                  std::int32_t tileHeight, const std::string& sheetName);

// Tile `index` of the grid (0 at the top left), a picture of its own.
Image tileOf(const Image& sheet, const TileGrid& grid, std::size_t index);

} // namespace dm

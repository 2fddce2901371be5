/*
 * Checks that a sheet divides evenly into tiles and works out the grid, then copies single tiles
 * out of the sheet by index. The grid passed to the copying step must fit that sheet, as nothing
 * is checked again there.
 */
#include "picture/Tiles.h"

#include "base/Error.h"

#include <algorithm>

namespace dm {
namespace {

std::string by(std::int32_t width, std::int32_t height) {
    return std::to_string(width) + " x " + std::to_string(height);
}

} // namespace

TileGrid tileGrid(std::int32_t sheetWidth, std::int32_t sheetHeight, std::int32_t tileWidth,
                  std::int32_t tileHeight, const std::string& sheetName) {
    const std::string sheet = sheetName + " (" + by(sheetWidth, sheetHeight) + " pixels)";
    const std::string tiles = by(tileWidth, tileHeight);
    // Tested first, because the remainders below would divide by zero.
    if (tileWidth <= 0 || tileHeight <= 0)
        throw Error("Tiles of " + tiles + " pixels have no pixels to cut " + sheet + " into");
    // Past this test the grid has at least one column and one row; an empty sheet would otherwise
    // leave no remainder and pass.
    if (tileWidth > sheetWidth || tileHeight > sheetHeight)
        throw Error("Tiles of " + tiles + " pixels are larger than " + sheet);
    // A 100 x 64 sheet with 32 x 32 tiles gives 3 x 2 tiles and leaves 4 columns and 0 rows over.
    if (sheetWidth % tileWidth != 0 || sheetHeight % tileHeight != 0)
        throw Error(sheet + " is not a whole number of " + tiles +
                    " tiles: " + std::to_string(sheetWidth / tileWidth) + " x " +
                    std::to_string(sheetHeight / tileHeight) + " tiles leave " +
                    std::to_string(sheetWidth % tileWidth) + " columns and " +
                    std::to_string(sheetHeight % tileHeight) + " rows over");
    return {tileWidth, tileHeight, sheetWidth / tileWidth, sheetHeight / tileHeight};
}

// The index must be below grid.count(). With 4 columns of 16 x 16 tiles, index 6 is column 2, row
// 1, copied from x 32, y 16.
Image tileOf(const Image& sheet, const TileGrid& grid, std::size_t index) {
    const auto column = static_cast<std::int32_t>(index % static_cast<std::size_t>(grid.columns));
    const auto row = static_cast<std::int32_t>(index / static_cast<std::size_t>(grid.columns));
    Image tile(grid.tileWidth, grid.tileHeight, Image::Unset{});
    for (std::int32_t y = 0; y < grid.tileHeight; ++y) {
        const Color* from = sheet.row(row * grid.tileHeight + y) + column * grid.tileWidth;
        std::copy(from, from + grid.tileWidth, tile.row(y));
    }
    return tile;
}

} // namespace dm

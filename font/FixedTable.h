#pragma once

#include "convert/ByteFormat.h"
#include "font/Glyph.h"
#include "picture/Image.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace dm::font {

struct CellSize {
    std::int32_t width = 0;
    std::int32_t height = 0;
};

// Where glyphs sit in cells of one size: the pen `penX` columns from the
// cell's left edge, the baseline `baseline` rows from its top.
struct CellGrid {
    CellSize cell;
    std::int32_t baseline = 0;
    std::int32_t penX = 0;
};

// The font's cell: the largest advance of the set by its line (ascent plus
// descent), widened and heightened as far as the set's ink reaches beyond
// them (a j whose tail runs left of the pen, an accent above the ascent), so
// that no glyph is clipped. A size given is taken as it is, the pen at its
// left edge and the baseline at the ascent.
CellGrid cellGridOf(const GlyphSet& set, std::optional<CellSize> cell);

// Whether all the glyph's ink lies inside its cell.
bool fitsCell(const CellGrid& grid, const Glyph& glyph);

// Draws the glyph's ink black into the picture with its cell's top-left
// corner at (x, y), within the cell only. Returns false when ink fell outside.
bool drawInCell(Image& picture, std::int32_t x, std::int32_t y, const CellGrid& grid,
                const Glyph& glyph);

// Every glyph in a cell of the same size, each cell's bytes in a byte format,
// in code order.
struct FixedTable {
    CellGrid grid;
    ByteFormat format = ByteFormat::VerticalPages;
    std::vector<char32_t> codes;
    std::int64_t bytesPerGlyph = 0;
    std::vector<std::uint8_t> bytes;
    std::vector<char32_t> clipped; // glyphs whose ink did not fit the cell

    bool contiguous() const { return codes.back() - codes.front() + 1 == codes.size(); }
};

FixedTable makeFixedTable(const GlyphSet& set, ByteFormat format, std::optional<CellSize> cell);

// The cell of the table's glyph i, read back from its bytes.
Image fixedCell(const FixedTable& table, std::size_t i);

// A C header: NAME_FIRST, NAME_LAST, NAME_CELL_WIDTH, NAME_CELL_HEIGHT,
// NAME_BYTES_PER_GLYPH and the table NAME[]; a set that is no one range adds
// NAME_COUNT and the sorted NAME_codes[] (uint16_t, or uint32_t past U+FFFF).
std::string fixedHeaderText(const FixedTable& table, const std::string& name,
                            const std::string& fontCaption);

} // namespace dm::font

/*
 * Places glyphs in cells of one size, packs the cells into a byte table and writes that table as C
 * header text. makeFixedTable first settles the grid through cellGridOf, then draws each glyph
 * with drawInCell and appends its packed bytes, so glyph i starts at i times bytesPerGlyph.
 * fixedCell and fixedHeaderText depend on that stride and on codes and bytes growing in step. The
 * header text also needs at least one code, and the codes sorted.
 */
#include "font/FixedTable.h"

#include "convert/CSource.h"
#include "font/CharSet.h"
#include "font/HeaderText.h"

#include <algorithm>

namespace dm::font {

// With ascent 12 and descent 4, a j of left -2, width 5, height 14, top 10 and advance 6 gives
// left -2, right 6, top 12 and bottom 4: a cell of 8 x 16 with the pen at column 2.
CellGrid cellGridOf(const GlyphSet& set, std::optional<CellSize> cell) {
    CellGrid grid;
    grid.baseline = set.ascent;
    if (cell) {
        grid.cell = *cell;
        return grid;
    }
    // Starting right at 1 keeps the cell at least one column wide even when no glyph has an
    // advance or ink.
    std::int32_t left = 0, right = 1, top = set.ascent, bottom = set.descent;
    for (const Glyph& g : set.glyphs) {
        right = std::max(right, g.advance);
        // A blank glyph, such as a space, still counts with its advance above, but has no box to
        // widen the cell.
        if (g.width == 0)
            continue;
        left = std::min(left, g.left);
        right = std::max(right, g.left + g.width);
        top = std::max(top, g.top);
        bottom = std::max(bottom, g.height - g.top);
    }
    grid.penX = -left;
    grid.baseline = top;
    grid.cell = {right - left, std::max(1, top + bottom)};
    return grid;
}

// Only ink counts: a box that reaches past the cell with blank pixels still fits.
bool fitsCell(const CellGrid& grid, const Glyph& glyph) {
    for (std::int32_t gy = 0; gy < glyph.height; ++gy)
        for (std::int32_t gx = 0; gx < glyph.width; ++gx) {
            const std::int32_t cx = grid.penX + glyph.left + gx;
            // Glyph tops count upwards from the baseline and cell rows downwards: with baseline 12
            // and top 10, the glyph's first row lands on cell row 2.
            const std::int32_t cy = grid.baseline - glyph.top + gy;
            if (glyph.at(gx, gy) &&
                (cx < 0 || cy < 0 || cx >= grid.cell.width || cy >= grid.cell.height))
                return false;
        }
    return true;
}

bool drawInCell(Image& picture, std::int32_t x, std::int32_t y, const CellGrid& grid,
                const Glyph& glyph) {
    bool fits = true;
    const std::int32_t left = grid.penX + glyph.left;
    const std::int32_t top = grid.baseline - glyph.top;
    for (std::int32_t gy = 0; gy < glyph.height; ++gy) {
        for (std::int32_t gx = 0; gx < glyph.width; ++gx) {
            if (!glyph.at(gx, gy))
                continue;
            const std::int32_t cx = left + gx, cy = top + gy;
            if (cx < 0 || cy < 0 || cx >= grid.cell.width || cy >= grid.cell.height) {
                fits = false;
                // Drawing goes on after a pixel is dropped, so a clipped glyph keeps the ink that
                // does fit and does not run into a neighbouring cell.
                continue;
            }
            picture.setPixel(x + cx, y + cy, kBlack);
        }
    }
    return fits;
}

FixedTable makeFixedTable(const GlyphSet& set, ByteFormat format, std::optional<CellSize> cell) {
    FixedTable table;
    table.grid = cellGridOf(set, cell);
    table.format = format;
    table.bytesPerGlyph = formatByteCount(format, table.grid.cell.width, table.grid.cell.height);
    table.bytes.reserve(static_cast<std::size_t>(table.bytesPerGlyph) * set.glyphs.size());
    Image picture(table.grid.cell.width, table.grid.cell.height);
    for (const Glyph& g : set.glyphs) {
        // One picture serves every glyph, and drawInCell only adds black, so without this the
        // previous glyph's ink would show through.
        std::fill(picture.row(0),
                  picture.row(0) + std::size_t(picture.width()) * std::size_t(picture.height()),
                  kWhite);
        if (!drawInCell(picture, 0, 0, table.grid, g))
            table.clipped.push_back(g.code);
        // Clipped glyphs are stored too; leaving one out would shift the later cells against their
        // codes.
        const std::vector<std::uint8_t> bytes = pictureBytes(picture, format);
        table.bytes.insert(table.bytes.end(), bytes.begin(), bytes.end());
        table.codes.push_back(g.code);
    }
    return table;
}

// The caller keeps i below the number of codes; it is not checked here.
Image fixedCell(const FixedTable& table, std::size_t i) {
    const auto per = static_cast<std::size_t>(table.bytesPerGlyph);
    return pictureFromBytes(table.bytes.data() + i * per, per, table.grid.cell.width,
                            table.grid.cell.height, table.format);
}

std::string fixedHeaderText(const FixedTable& table, const std::string& name,
                            const std::string& fontCaption) {
    checkArrayName(name);
    const std::string macro = macroName(name);
    const std::size_t count = table.codes.size();
    std::string out;
    // An estimate that saves regrowing the string; a longer text still comes out whole.
    out.reserve(table.bytes.size() * 6 + count * 24 + 1024);
    out += cHeaderOpening(
               commentSafe(fontCaption) + ": fixed cells " + std::to_string(table.grid.cell.width) +
                   " x " + std::to_string(table.grid.cell.height) + ", " +
                   std::string(formatCaption(table.format)) + ", " + glyphRangeCaption(table.codes),
               name, true) +
           "\n";
    const auto define = [&](const std::string& what, const std::string& value) {
        out += "#define " + macro + "_" + what + " " + value + "\n";
    };
    define("FIRST", cCode(table.codes.front()));
    define("LAST", cCode(table.codes.back()));
    define("CELL_WIDTH", std::to_string(table.grid.cell.width));
    define("CELL_HEIGHT", std::to_string(table.grid.cell.height));
    define("BYTES_PER_GLYPH", std::to_string(table.bytesPerGlyph));
    if (!table.contiguous())
        define("COUNT", std::to_string(count));
    out += "\nstatic const uint8_t " + name + "[" + std::to_string(table.bytes.size()) +
           "] PROGMEM = {\n";
    const auto per = static_cast<std::size_t>(table.bytesPerGlyph);
    for (std::size_t i = 0; i < count; ++i) {
        out += "    /* " + glyphComment(table.codes[i]) + " */\n";
        appendArrayBytes(out, {table.bytes.data() + i * per, per});
        if (i + 1 < count) {
            // The comma overwrites the last character of the block just appended, which therefore
            // has to be its line end; the last glyph keeps it and gets no comma.
            out.back() = ',';
            out += '\n';
        }
    }
    out += "};\n";
    if (!table.contiguous()) {
        // The codes are sorted, so the last one alone decides the type: a set ending at U+1F600
        // needs uint32_t.
        const bool wide = table.codes.back() > 0xFFFF;
        out += "\nstatic const " + std::string(wide ? "uint32_t " : "uint16_t ") + name +
               "_codes[" + std::to_string(count) + "] PROGMEM = {\n";
        appendCodeList(out, table.codes);
        out += "};\n";
    }
    out += "\n#endif\n";
    return out;
}

} // namespace dm::font

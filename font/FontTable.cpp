/*
 * Turns an opened font into a table and presents the result as header text, a sheet of glyphs or a
 * drawn sample. makeTable renders the glyph set once and fills exactly one of the fixed and gfx
 * members; tableHeaderText and drawSample pick their path by whether fixed is set, so they need a
 * table that makeTable has filled. The sheet is drawn from the rendered glyphs, while the samples
 * decode the packed bytes, so a packing error shows in a sample but not in the sheet. Both samples
 * lay the text out twice, first to measure and then to draw.
 */
#include "font/FontTable.h"

#include "convert/CSource.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace dm::font {

namespace {

// Compares the whole lowercased style, so "Book" counts as regular but "Medium Italic" does not
// and stays in captions and names.
bool isRegularStyle(std::string style) {
    for (char& c : style)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return style.empty() || style == "regular" || style == "book" || style == "normal" ||
           style == "roman" || style == "medium";
}

} // namespace

MadeTable makeTable(Font& font, const TableChoice& choice) {
    // The size has to be set before renderSet, which draws at the font's current size; it stays
    // set on the caller's font afterwards.
    font.setSize(choice.size);
    MadeTable made;
    made.kind = choice.kind;
    made.set = font.renderSet(choice.chars, choice.rendering, choice.missing);
    made.grid = cellGridOf(made.set, choice.cell);
    // Uses the size the font really has, which may differ from choice.size when that is only a
    // default.
    made.caption = font.family() + (isRegularStyle(font.style()) ? "" : " " + font.style()) + " " +
                   std::to_string(font.pixelSize()) + " px";
    if (!font.warning().empty())
        made.warnings.push_back(font.warning());
    if (!made.set.missing.empty())
        made.warnings.push_back(
            codeList(made.set.missing) + " not in the font" +
            (choice.missing == Missing::Notdef ? ", drawn as its replacement glyph" : ""));
    if (choice.kind == TableKind::Fixed) {
        made.fixed = makeFixedTable(made.set, choice.format, choice.cell);
        if (!made.fixed->clipped.empty())
            made.warnings.push_back(codeList(made.fixed->clipped) + " do not fit the " +
                                    std::to_string(made.grid.cell.width) + " x " +
                                    std::to_string(made.grid.cell.height) +
                                    " cell and are clipped");
    } else {
        made.gfx = makeGfxTable(made.set);
        // Clipping here concerns the sheet alone: the GFX table was packed from the full glyphs,
        // so its records and bits keep the ink that the cell cuts off.
        std::vector<char32_t> clipped;
        for (const Glyph& g : made.set.glyphs)
            if (!fitsCell(made.grid, g))
                clipped.push_back(g.code);
        if (!clipped.empty())
            made.warnings.push_back(codeList(clipped) + " do not fit the " +
                                    std::to_string(made.grid.cell.width) + " x " +
                                    std::to_string(made.grid.cell.height) +
                                    " cell of the glyph sheet and are clipped there");
        const std::string gaps = gfxGapWarning(*made.gfx);
        if (!gaps.empty())
            made.warnings.push_back(gaps);
    }
    return made;
}

std::string tableHeaderText(const MadeTable& table, const std::string& name) {
    return table.fixed ? fixedHeaderText(*table.fixed, name, table.caption)
                       : gfxHeaderText(*table.gfx, name, table.caption);
}

Image glyphSheet(const MadeTable& table) {
    const CellSize cell = table.grid.cell;
    const auto count = static_cast<std::int32_t>(table.set.glyphs.size());
    // With 20 glyphs this gives 16 columns and (20 + 15) / 16 = 2 rows; with 5 it gives 5 columns
    // and one row.
    const std::int32_t columns = std::min<std::int32_t>(16, count);
    const std::int32_t rows = (count + 15) / 16;
    // Checked in 64 bits before the 32-bit products below, which could overflow for a large set
    // with large cells.
    checkPictureSize(std::int64_t{columns} * cell.width, std::int64_t{rows} * cell.height);
    Image sheet(columns * cell.width, rows * cell.height);
    for (std::int32_t i = 0; i < count; ++i)
        drawInCell(sheet, i % 16 * cell.width, i / 16 * cell.height, table.grid,
                   table.set.glyphs[static_cast<std::size_t>(i)]);
    return sheet;
}

SampleOrigin gfxSampleOrigin(const GfxTable& table, const std::u32string& text) {
    SampleOrigin origin;
    // Takes in the whole table, not just the text, so the baseline stays put whatever text is
    // drawn. A yOffset of -12 asks for 12 rows above it; the start at 0 keeps the result from
    // going negative.
    for (const GfxGlyph& g : table.glyphs)
        origin.baseline = std::max<std::int32_t>(origin.baseline, -g.yOffset);
    // Only characters of the text count here, on whichever line they stand, since layOut starts
    // each line at the same x. An xOffset of -2 moves the start to 2.
    for (char32_t c : text)
        if (c >= table.first && c <= table.last)
            origin.x = std::max<std::int32_t>(origin.x, -table.glyphs[c - table.first].xOffset);
    return origin;
}

namespace {

// Lays the text out line by line, telling `place` where each known glyph goes;
// returns the extent of the pen and the ink.
template <typename Place>
void layOut(const std::u32string& text, std::int32_t lineHeight, std::int32_t x0, std::int32_t y0,
            Place place) {
    std::int32_t x = x0, y = y0;
    for (char32_t c : text) {
        if (c == U'\n') {
            x = x0;
            y += lineHeight;
            continue;
        }
        // The callback returns the pen movement, and 0 for a character the table lacks, which
        // therefore leaves no gap. A line feed does not reach it, so one at the end of the text
        // adds no height to the picture.
        x += place(c, x, y);
    }
}

Image gfxSample(const GfxTable& table, const std::u32string& text) {
    const SampleOrigin origin = gfxSampleOrigin(table, text);
    // Starting at 1 keeps the picture from being empty when no character of the text is in the
    // table.
    std::int32_t width = 1, height = std::max<std::int32_t>(1, table.yAdvance);
    const auto known = [&](char32_t c) { return c >= table.first && c <= table.last; };
    layOut(text, table.yAdvance, origin.x, origin.baseline,
           [&](char32_t c, std::int32_t x, std::int32_t y) -> std::int32_t {
               if (!known(c))
                   return 0;
               const GfxGlyph& g = table.glyphs[c - table.first];
               // The ink may reach past the advance, as in a slanted letter, so both ends are
               // measured.
               width = std::max({width, x + g.xAdvance, x + g.xOffset + g.width});
               // y is a baseline, so the line's top is y - baseline. With baseline 12 and yAdvance
               // 16 the second line has y = 28 and needs 28 - 12 + 16 = 32 rows, or more if ink
               // hangs lower.
               height = std::max(
                   {height, y - origin.baseline + table.yAdvance, y + g.yOffset + g.height});
               return g.xAdvance;
           });
    checkPictureSize(width, height);
    Image picture(width, height);
    // Must use the same origin and advances as the measuring pass, or the ink would not match the
    // picture's size.
    layOut(text, table.yAdvance, origin.x, origin.baseline,
           [&](char32_t c, std::int32_t x, std::int32_t y) -> std::int32_t {
               if (!known(c))
                   return 0;
               const GfxGlyph& g = table.glyphs[c - table.first];
               // bitmapOffset counts bytes and the stream is read by bits. Bit 10 is in byte 1,
               // shifted down by 7 - 2 = 5. The counter runs on across rows because they are not
               // padded. A gap record has no box, so it only moves the pen.
               std::size_t bit = std::size_t{g.bitmapOffset} * 8;
               for (std::int32_t gy = 0; gy < g.height; ++gy)
                   for (std::int32_t gx = 0; gx < g.width; ++gx, ++bit) {
                       const bool ink = (table.bitmap[bit / 8] >> (7 - bit % 8)) & 1;
                       const std::int32_t px = x + g.xOffset + gx, py = y + g.yOffset + gy;
                       if (ink && picture.contains(px, py))
                           picture.setPixel(px, py, kBlack);
                   }
               return g.xAdvance;
           });
    return picture;
}

Image fixedSample(const FixedTable& table, const std::u32string& text) {
    const CellSize cell = table.grid.cell;
    const auto indexOf = [&](char32_t c) -> std::optional<std::size_t> {
        // The binary search relies on the table's codes being in ascending order; the position
        // found is also the index of the cell.
        const auto at = std::lower_bound(table.codes.begin(), table.codes.end(), c);
        if (at == table.codes.end() || *at != c)
            return std::nullopt;
        return static_cast<std::size_t>(at - table.codes.begin());
    };
    std::int32_t width = 1, height = cell.height;
    layOut(text, cell.height, 0, 0, [&](char32_t c, std::int32_t x, std::int32_t y) {
        if (!indexOf(c))
            return 0;
        width = std::max(width, x + cell.width);
        height = std::max(height, y + cell.height);
        return cell.width;
    });
    checkPictureSize(width, height);
    Image picture(width, height);
    layOut(text, cell.height, 0, 0, [&](char32_t c, std::int32_t x, std::int32_t y) {
        const std::optional<std::size_t> i = indexOf(c);
        if (!i)
            return 0;
        const Image glyph = fixedCell(table, *i);
        for (std::int32_t gy = 0; gy < cell.height; ++gy)
            for (std::int32_t gx = 0; gx < cell.width; ++gx)
                if (isDark(glyph.pixel(gx, gy)))
                    picture.setPixel(x + gx, y + gy, kBlack);
        return cell.width;
    });
    return picture;
}

} // namespace

Image drawSample(const MadeTable& table, const std::u32string& text) {
    return table.fixed ? fixedSample(*table.fixed, text) : gfxSample(*table.gfx, text);
}

std::string autoTableName(const std::string& family, const std::string& style,
                          const FontSize& size) {
    std::string words = family;
    if (!isRegularStyle(style))
        words += " " + style;
    // A size in points keeps its own number, while the pixel branch goes through pixels().
    words += size.unit == FontSize::Unit::Points ? " " + std::to_string(size.value) + "pt"
                                                 : " " + std::to_string(size.pixels()) + "px";
    std::string name;
    // Runs of other characters become one underscore and leading ones are dropped: "DejaVu Sans
    // Mono Bold 12pt" gives dejavu_sans_mono_bold_12pt. The size suffix ends in a letter, so no
    // underscore is left at the end.
    for (char c : words) {
        const auto u = static_cast<unsigned char>(c);
        if (std::isalnum(u))
            name += static_cast<char>(std::tolower(u));
        else if (!name.empty() && name.back() != '_')
            name += '_';
    }
    return arrayNameFrom(name);
}

std::string autoTableName(const Font& font, FontSize asked) {
    if (asked.unit == FontSize::Unit::Pixels)
        asked.value = font.pixelSize();
    std::string family = font.family();
    // Strips one extension a turn until none is left, so "ter-16.pcf.gz" goes through "ter-16.pcf"
    // to "ter-16".
    for (std::filesystem::path file = font.name(); family.empty(); file = file.stem())
        if (file.extension().empty() || file.stem().empty())
            family = file.filename().string();
    return autoTableName(family, font.style(), asked);
}

} // namespace dm::font

/*
 * Packs a rendered glyph set into the GFX layout and writes that layout as a C header.
 * makeGfxTable walks the codes from first to last beside the sorted glyphs, adding one record per
 * code and appending the ink to a shared byte array. Values are checked before they are narrowed
 * to the record's small fields, so an unsuitable size or set ends in an error instead of wrapped
 * numbers. The count of empty records it keeps feeds both the warning about gaps and the glyph
 * count in the header's caption.
 */
#include "font/GfxTable.h"

#include "base/Error.h"
#include "convert/CSource.h"
#include "font/CharSet.h"
#include "font/HeaderText.h"

#include <algorithm>

namespace dm::font {

namespace {

constexpr const char* kSmaller = ": choose a smaller size or fewer characters";

// Both bounds are allowed values. The 64-bit parameter takes the figure before any narrowing, so a
// y offset of -130 is reported as such.
void checkField(std::int64_t value, std::int64_t low, std::int64_t high, const std::string& what) {
    if (value < low || value > high)
        throw Error(what + " is " + std::to_string(value) + ", beyond the " + std::to_string(low) +
                    " to " + std::to_string(high) + " a GFX font record holds" + kSmaller);
}

} // namespace

// Needs a set with at least one glyph, in ascending order without duplicates. A repeated code
// would hold `next` in place, and every later code would get an empty record.
GfxTable makeGfxTable(const GlyphSet& set) {
    GfxTable table;
    const char32_t first = set.glyphs.front().code;
    const char32_t last = set.glyphs.back().code;
    // The last code is the highest, so this one test also covers the cast of the first.
    if (last > 0xFFFF)
        throw Error("The character " + codeName(last) +
                    " is past U+FFFF, the last code a GFX font holds; a fixed table "
                    "(--table fixed) holds every code");
    checkField(set.lineHeight, 0, 255, "The line height");
    checkField(set.spaceAdvance, 0, 255, "The space's advance");
    table.first = static_cast<std::uint16_t>(first);
    table.last = static_cast<std::uint16_t>(last);
    table.yAdvance = static_cast<std::uint8_t>(set.lineHeight);
    table.glyphs.reserve(last - first + 1);
    std::uint32_t bits = 0; // of the glyph being written
    std::size_t next = 0;
    // The counter is wider than the 16-bit fields: with last at 0xFFFF, a 16-bit one would wrap to
    // 0 and the loop would not end.
    for (char32_t code = first; code <= last; ++code) {
        GfxGlyph record;
        // Held at 0xFFFF so that an overflowing table can be packed to its end; the check after
        // the loop then refuses it with the full byte count.
        record.bitmapOffset =
            static_cast<std::uint16_t>(std::min<std::size_t>(table.bitmap.size(), 0xFFFF));
        // For glyphs at 0x41 and 0x43, code 0x42 lands here: it gets a boxless record that
        // advances like a space, and `next` keeps pointing at 0x43.
        if (next == set.glyphs.size() || set.glyphs[next].code != code) {
            record.xAdvance = static_cast<std::uint8_t>(set.spaceAdvance);
            table.glyphs.push_back(record);
            ++table.emptyRecords;
            continue;
        }
        const Glyph& g = set.glyphs[next++];
        const std::string of = " of " + codeName(code);
        checkField(g.width, 0, 255, "The width" + of);
        checkField(g.height, 0, 255, "The height" + of);
        checkField(g.advance, 0, 255, "The advance" + of);
        checkField(g.left, -128, 127, "The x offset" + of);
        // The glyph measures its top upwards from the baseline and the record downwards, hence the
        // sign: a top of 12 becomes -12.
        checkField(-g.top, -128, 127, "The y offset" + of);
        record.width = static_cast<std::uint8_t>(g.width);
        record.height = static_cast<std::uint8_t>(g.height);
        record.xAdvance = static_cast<std::uint8_t>(g.advance);
        record.xOffset = static_cast<std::int8_t>(g.left);
        record.yOffset = static_cast<std::int8_t>(-g.top);
        std::uint8_t byte = 0;
        // Restarts for each glyph, since a record's offset can only point at a whole byte.
        bits = 0;
        for (std::int32_t y = 0; y < g.height; ++y)
            for (std::int32_t x = 0; x < g.width; ++x) {
                byte = static_cast<std::uint8_t>(byte << 1 | (g.at(x, y) ? 1 : 0));
                if (++bits % 8 == 0) {
                    table.bitmap.push_back(byte);
                    byte = 0;
                }
            }
        // Moves the leftover bits to the high end. A 5 x 2 glyph has 10 bits: one full byte, then
        // 2 bits shifted left by 6. A glyph without a box adds no bytes, so the next one shares
        // its offset.
        if (bits % 8 != 0)
            table.bitmap.push_back(static_cast<std::uint8_t>(byte << (8 - bits % 8)));
        table.glyphs.push_back(record);
    }
    if (table.bitmap.size() > 0xFFFF)
        throw Error("The glyph bitmaps take " + std::to_string(table.bitmap.size()) +
                    " bytes, more than the 65535 a GFX font addresses" + kSmaller);
    return table;
}

std::string gfxGapWarning(const GfxTable& table) {
    // At 7 bytes a record, 146 gaps cost 1022 bytes and pass silently; 147 cost 1029 and give the
    // warning.
    const std::size_t cost = table.emptyRecords * kGfxRecordBytes;
    if (cost <= 1024)
        return {};
    return std::to_string(table.emptyRecords) + " characters between " + codeName(table.first) +
           " and " + codeName(table.last) + " have no glyph, and their empty records take " +
           std::to_string(cost) +
           " bytes; a fixed table (--table fixed) with its code list holds only the characters "
           "asked";
}

std::string gfxHeaderText(const GfxTable& table, const std::string& name,
                          const std::string& fontCaption) {
    checkArrayName(name);
    std::string out;
    out.reserve(table.bitmap.size() * 6 + table.glyphs.size() * 48 + 2048);
    const std::size_t glyphCount = table.glyphs.size() - table.emptyRecords;
    // The font's caption goes through commentSafe because a font's own name could otherwise end
    // the comment it is put in.
    out += cHeaderOpening(commentSafe(fontCaption) + ": GFX font, " + codeName(table.first) +
                              " to " + codeName(table.last) + ", " + std::to_string(glyphCount) +
                              (glyphCount == 1 ? " glyph" : " glyphs"),
                          name, true) +
           "\n";
    out += "#ifndef _GFXFONT_H_\n"
           "#define _GFXFONT_H_\n"
           "typedef struct {\n"
           "    uint16_t bitmapOffset;\n"
           "    uint8_t width;\n"
           "    uint8_t height;\n"
           "    uint8_t xAdvance;\n"
           "    int8_t xOffset;\n"
           "    int8_t yOffset;\n"
           "} GFXglyph;\n"
           "typedef struct {\n"
           "    uint8_t *bitmap;\n"
           "    GFXglyph *glyph;\n"
           "    uint16_t first;\n"
           "    uint16_t last;\n"
           "    uint8_t yAdvance;\n"
           "} GFXfont;\n"
           "#endif\n\n";
    // C has no array of no elements: a font of blank glyphs keeps one byte.
    const std::vector<std::uint8_t> bitmap =
        table.bitmap.empty() ? std::vector<std::uint8_t>{0} : table.bitmap;
    out += "static const uint8_t " + name + "_bitmaps[" + std::to_string(bitmap.size()) +
           "] PROGMEM = {\n";
    appendArrayBytes(out, bitmap);
    out += "};\n\nstatic const GFXglyph " + name + "_glyphs[" +
           std::to_string(table.glyphs.size()) + "] PROGMEM = {\n";
    // Gap records are written too, because a reader finds a glyph by its code minus first; leaving
    // one out would shift all that follow.
    for (std::size_t i = 0; i < table.glyphs.size(); ++i) {
        const GfxGlyph& g = table.glyphs[i];
        out += "    {" + std::to_string(g.bitmapOffset) + ", " + std::to_string(g.width) + ", " +
               std::to_string(g.height) + ", " + std::to_string(g.xAdvance) + ", " +
               std::to_string(g.xOffset) + ", " + std::to_string(g.yOffset) + "}" +
               (i + 1 < table.glyphs.size() ? "," : "") + " /* " +
               glyphComment(table.first + static_cast<char32_t>(i)) + " */\n";
    }
    // The casts drop the const of the two arrays, as the struct's pointers are to non-const data.
    out += "};\n\nstatic const GFXfont " + name + " PROGMEM = {(uint8_t *)" + name +
           "_bitmaps, (GFXglyph *)" + name + "_glyphs, " + cCode(table.first) + ", " +
           cCode(table.last) + ", " + std::to_string(table.yAdvance) + "};\n\n#endif\n";
    return out;
}

} // namespace dm::font

#pragma once

#include "font/Glyph.h"

#include <cstdint>
#include <string>
#include <vector>

namespace dm::font {

// The proportional layout the common Arduino display library reads: one
// continuous MSB-first bit stream per glyph (rows not padded, the glyph's
// last byte is), and for each code from first to last a record of its
// offset in the stream, its box, its advance and the box's offset from the
// cursor on the baseline to its top-left corner.
struct GfxGlyph {
    std::uint16_t bitmapOffset = 0;
    std::uint8_t width = 0;
    std::uint8_t height = 0;
    std::uint8_t xAdvance = 0;
    std::int8_t xOffset = 0;
    std::int8_t yOffset = 0;
    bool operator==(const GfxGlyph&) const = default;
};

// The size of one record on an 8-bit controller, where the struct is packed.
inline constexpr std::size_t kGfxRecordBytes = 7;

struct GfxTable {
    std::uint16_t first = 0;
    std::uint16_t last = 0;
    std::uint8_t yAdvance = 0;
    std::vector<std::uint8_t> bitmap;
    std::vector<GfxGlyph> glyphs; // last - first + 1 records
    std::size_t emptyRecords = 0; // codes between first and last the set has no glyph for
};

// Throws dm::Error with the figure and a hint when a value does not fit its
// field: a code past U+FFFF, a bitmap over 65535 bytes, a box or advance over
// 255, an offset outside -128..127, a line over 255 pixels.
GfxTable makeGfxTable(const GlyphSet& set);

// The bytes the empty records cost, and the warning when they pass 1 KB.
std::string gfxGapWarning(const GfxTable& table);

// A C header with its own copies of GFXglyph and GFXfont behind the include
// guard the library's header sets, NAME_bitmaps, NAME_glyphs and the GFXfont NAME.
std::string gfxHeaderText(const GfxTable& table, const std::string& name,
                          const std::string& fontCaption);

} // namespace dm::font

#pragma once

#include <cstdint>
#include <vector>

namespace dm::font {

// One rendered glyph in the font's own terms: its ink box relative to the pen
// on the baseline (left to the right, top upwards, as FreeType gives them)
// and one byte per pixel of the box, 1 for ink.
struct Glyph {
    char32_t code = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t left = 0;    // from the pen to the box's left column
    std::int32_t top = 0;     // from the baseline up to the box's top row
    std::int32_t advance = 0; // pen movement to the next glyph
    std::vector<std::uint8_t> ink;

    bool at(std::int32_t x, std::int32_t y) const {
        return ink[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                   static_cast<std::size_t>(x)] != 0;
    }
    bool operator==(const Glyph&) const = default;
};

// The glyphs of one character set at one size, in code order, with what a
// layout needs of the font as a whole.
struct GlyphSet {
    std::vector<Glyph> glyphs;
    std::vector<char32_t> missing; // asked for, not in the font (left out or drawn as .notdef)
    std::int32_t ascent = 0;       // baseline to the top of the line, pixels
    std::int32_t descent = 0;      // baseline to the bottom of the line, pixels, positive
    std::int32_t lineHeight = 0;   // baseline to baseline
    std::int32_t spaceAdvance = 0; // the advance a missing character gets in the GFX layout
};

} // namespace dm::font

// Any bytes as a font file: refused with an error, or rendered into every
// layout with sound tables and no crash.

#include "base/Error.h"
#include "font/FontTable.h"

#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "font table broken: %s\n", what);
    std::abort();
}

void checkGfx(const dm::font::GfxTable& t) {
    // Both ends of the range count, so first 0x20 and last 0x7E must come with 126 - 32 + 1 = 95
    // records.
    if (t.glyphs.size() != std::size_t{t.last} - t.first + 1u)
        fail("a GFX record per code");
    // The offset counts bytes and the glyph's pixels count bits, so both sides are compared in
    // bits: offset 3 with a 5x7 glyph needs 24 + 35 = 59 bits, which an 8-byte bitmap holds (64)
    // and a 7-byte one does not (56).
    for (const dm::font::GfxGlyph& g : t.glyphs)
        if (std::size_t{g.bitmapOffset} * 8 + std::size_t{g.width} * g.height > t.bitmap.size() * 8)
            fail("GFX glyph past the bitmap");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace dm::font;
    try {
        Font font = Font::fromBytes({data, data + size}, "fuzz.font");
        TableChoice choice;
        choice.chars = parseCharSet("0-127,0xA0-0xFF,0x20AC");
        choice.size.given = false;
        choice.size.value = font.scalable() ? 12 : font.strikes().front();
        choice.missing = Missing::Notdef;
        for (bool antialias : {false, true}) {
            choice.rendering.antialias = antialias;
            // Set again in each pass, because the pass before left the shared choice at Gfx.
            choice.kind = TableKind::Fixed;
            const MadeTable fixed = makeTable(font, choice);
            if (fixed.fixed->bytes.size() !=
                fixed.fixed->codes.size() * static_cast<std::size_t>(fixed.fixed->bytesPerGlyph))
                fail("fixed cell bytes");
            if (fixedHeaderText(*fixed.fixed, "f", fixed.caption).empty())
                fail("fixed header");
            glyphSheet(fixed);
            drawSample(fixed, U"Ab\nc\u20AC");
            choice.kind = TableKind::Gfx;
            // Caught inside the loop, so that a GFX table refused without antialiasing does not
            // keep the antialiased pass from running.
            try {
                const MadeTable gfx = makeTable(font, choice);
                checkGfx(*gfx.gfx);
                drawSample(gfx, U"Ab\nc\u20AC");
            } catch (const dm::Error&) {
                // a glyph beyond the GFX records is refused; the fixed table held it
            }
        }
    } catch (const dm::Error&) {
    }
    return 0;
}

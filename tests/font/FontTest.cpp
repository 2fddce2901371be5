// Fonts of every kind rendered into each layout, against the font's own bitmaps.

#include "font/FontTable.h"

#include "FontFiles.h"
#include "base/Error.h"

#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <string>

namespace dm::font {
namespace {

using test::kDejaVuMono;
using test::kDejaVuSans;
using test::kDotsBdf;
using test::kTerminusOtb;
using test::kTerminusPcf;
using test::kUnifont;

// The message of the error the call throws, or "" when it throws none.
template <typename F> std::string failure(F call) {
    // Only Error is caught, so any other exception still fails the test. Callers search the result
    // for expected words, and an unexpected success returns "" and therefore fails that search.
    try {
        call();
    } catch (const Error& e) {
        return e.what();
    }
    return "";
}

MadeTable make(const char* path, TableChoice choice, int index = 0) {
    // The font lives only for this call, so the table returned must hold all it needs by itself.
    Font font = Font::open(path, index);
    return makeTable(font, choice);
}

TableChoice choiceOf(const char* chars, TableKind kind,
                     ByteFormat format = ByteFormat::VerticalPages, int pixels = 16) {
    // Fields not set here keep their defaults; tests that need another cell, rendering or
    // treatment of missing characters change the returned copy.
    TableChoice c;
    c.size.value = pixels;
    c.chars = parseCharSet(chars);
    c.kind = kind;
    c.format = format;
    return c;
}

// The rows of the dots font's glyphs as its BDF file writes them, placed in the
// 6 x 8 cell: the baseline 6 rows down, so j's two rows below it end the cell.
const char* const kDotsCells[] = {
    // A
    "..#...|.#.#..|#...#.|#####.|#...#.|#...#.|......|......",
    // j
    "...#..|......|..##..|...#..|...#..|...#..|.#.#..|..#...",
    // U+20AC
    "..####|.#....|#####.|####..|.#....|..####|......|......",
};

Image cellPicture(const std::string& rows) {
    // Each row takes 7 characters, six pixels and a bar, so pixel (x, y) stands at y * 7 + x:
    // pixel (1, 1) of A is character 8.
    Image picture(6, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 6; ++x)
            if (rows[static_cast<std::size_t>(y * 7 + x)] == '#')
                picture.setPixel(x, y, kBlack);
    return picture;
}

TEST(FontTable, BdfGlyphsLandBitForBitInFixedCellsOfEveryFormat) {
    for (const auto& format : kByteFormats) {
        SCOPED_TRACE(format.word);
        const MadeTable made =
            make(kDotsBdf, choiceOf("65,106,0x20AC", TableKind::Fixed, format.value, 8));
        // The table is only present for the kind asked for, so this has to stop the test before
        // the dereference below.
        ASSERT_TRUE(made.fixed);
        const FixedTable& t = *made.fixed;
        EXPECT_EQ(t.grid.cell.width, 6);
        EXPECT_EQ(t.grid.cell.height, 8);
        EXPECT_EQ(t.bytesPerGlyph, formatByteCount(format.value, 6, 8));
        ASSERT_EQ(t.codes, (std::vector<char32_t>{65, 106, 0x20AC}));
        // 65, 106 and 0x20AC leave gaps, so a glyph's index cannot be worked out from its code and
        // the code list is needed.
        EXPECT_FALSE(t.contiguous());
        // Each format packs its bytes differently, but reading a cell back must give the same
        // picture for all of them.
        for (std::size_t i = 0; i < 3; ++i)
            EXPECT_EQ(fixedCell(t, i), cellPicture(kDotsCells[i])) << i;
        EXPECT_TRUE(t.clipped.empty());
    }
}

TEST(FontTable, BdfGlyphsMakeGfxRecordsAndBitStreams) {
    // The {} is the zero value of the byte format, needed in the call because the pixel size comes
    // after it.
    const MadeTable made = make(kDotsBdf, choiceOf("32,65-67,106", TableKind::Gfx, {}, 8));
    ASSERT_TRUE(made.gfx);
    const GfxTable& t = *made.gfx;
    EXPECT_EQ(t.first, 32);
    EXPECT_EQ(t.last, 106);
    EXPECT_EQ(t.yAdvance, 8);
    // A GFX font indexes glyphs by code minus first, so each code from 32 to 106 needs a record,
    // used or not: 106 - 32 + 1 = 75.
    ASSERT_EQ(t.glyphs.size(), 75u);
    EXPECT_EQ(t.glyphs[0], (GfxGlyph{0, 0, 0, 6, 0, 0})); // the blank space has no box
    EXPECT_EQ(t.glyphs[1], (GfxGlyph{0, 0, 0, 6, 0, 0})); // '!' is not in the font
    // Index 33 is A, 65 - 32. Its box is 5 x 6, and y offset -6 puts the top row six above the
    // baseline. Its 30 bits take 4 bytes, which is why the record of j, at index 74, starts at
    // byte 4.
    EXPECT_EQ(t.glyphs[33], (GfxGlyph{0, 5, 6, 6, 0, -6}));
    EXPECT_EQ(t.glyphs[74], (GfxGlyph{4, 3, 8, 6, 1, -6}));
    EXPECT_EQ(t.emptyRecords, 72u); // 33 to 64 and 66 to 105
    // A's 30 bits run on across its rows: 00100 01010 10001 11111 10001 10001,
    // and its last byte is padded; j's 24 bits follow: 001 000 011 001 001 001 101 010.
    EXPECT_EQ(t.bitmap, (std::vector<std::uint8_t>{0x22, 0xA3, 0xF8, 0xC4, 0x21, 0x92, 0x6A}));
    // Only characters that were asked for count as missing. The other empty records, such as the
    // one for '!', bring no warning here.
    EXPECT_EQ(made.set.missing, (std::vector<char32_t>{66, 67}));
    ASSERT_EQ(made.warnings.size(), 1u);
    EXPECT_EQ(made.warnings[0], "U+0042, U+0043 not in the font");
}

// FreeType's own bitmap of a glyph in a bitmap font, placed in the table's cell.
Image ownBitmapInCell(FT_Face face, char32_t code, const CellGrid& grid) {
    Image cell(grid.cell.width, grid.cell.height);
    // Loading a character overwrites the face's single glyph slot, so the bitmap below is valid
    // only until the next load. A failed load is reported without leaving, because a function that
    // returns a value cannot use ASSERT.
    EXPECT_EQ(FT_Load_Char(face, code, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO), 0);
    const FT_Bitmap& b = face->glyph->bitmap;
    // Rows start a pitch apart, and the leftmost pixel is the highest bit: x = 10 is bit 5 of the
    // row's second byte.
    for (unsigned y = 0; y < b.rows; ++y)
        for (unsigned x = 0; x < b.width; ++x)
            if ((b.buffer[y * static_cast<unsigned>(b.pitch) + x / 8] >> (7 - x % 8)) & 1) {
                const int cx = face->glyph->bitmap_left + static_cast<int>(x);
                // FreeType measures the top upwards from the baseline while cell rows count down.
                // With the baseline at 6, a top of 6 lands on row 0 and a top of 4 on row 2.
                const int cy = grid.baseline - face->glyph->bitmap_top + static_cast<int>(y);
                EXPECT_TRUE(cell.contains(cx, cy)) << codeName(code);
                // A pixel outside has already failed the check above; it is skipped so that
                // nothing is written beyond the image.
                if (cell.contains(cx, cy))
                    cell.setPixel(cx, cy, kBlack);
            }
    return cell;
}

// The GFX glyph of code read back from the table's bit stream into a cell.
Image gfxGlyphInCell(const GfxTable& t, char32_t code, const CellGrid& grid) {
    Image cell(grid.cell.width, grid.cell.height);
    // The code must lie between the table's first and last, since the index is not checked.
    const GfxGlyph& g = t.glyphs[code - t.first];
    // A glyph starts on a whole byte, but its rows are not padded. The bit position therefore runs
    // on from row to row: in a glyph 5 wide, row 1 starts at bit 5, not bit 8.
    std::size_t bit = std::size_t{g.bitmapOffset} * 8;
    for (int y = 0; y < g.height; ++y)
        for (int x = 0; x < g.width; ++x, ++bit)
            if ((t.bitmap[bit / 8] >> (7 - bit % 8)) & 1)
                cell.setPixel(g.xOffset + x, grid.baseline + g.yOffset + y, kBlack);
    return cell;
}

TEST(FontTable, BitmapFontsKeepTheirOwnBitmapsInEveryLayout) {
    struct Case {
        const char* path;
        const char* chars;
    };
    // The three fonts bring different containers and glyph shapes: letters and accents,
    // box-drawing characters that must meet at the cell's edges, and kana beside narrower Latin
    // letters.
    const Case cases[] = {
        {kTerminusPcf, "32-126,0xA0-0xFF,0x410-0x44F"},
        {kTerminusOtb, "32-126,0x2500-0x2503,0x2550-0x256C"},
        {kUnifont, "32-126,0x3040-0x309F"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // The test opens the font a second time through a FreeType library of its own, so the
        // expected bitmaps do not pass through the code under test.
        FT_Library library;
        ASSERT_EQ(FT_Init_FreeType(&library), 0);
        Font font = Font::open(c.path);
        FT_Face face;
        // FreeType reads from this buffer without copying it, so it has to outlive the face.
        const std::vector<std::uint8_t> bytes = fontFileBytes(c.path);
        ASSERT_EQ(
            FT_New_Memory_Face(library, bytes.data(), static_cast<FT_Long>(bytes.size()), 0, &face),
            0);
        ASSERT_EQ(FT_Select_Charmap(face, FT_ENCODING_UNICODE), 0);
        // Sizes are in 64ths of a pixel, so adding 32 before the shift rounds to the nearest whole
        // one: 1024 becomes 16. If no strike matches, the index ends at the count and the
        // assertion stops the test before selecting it.
        int strike = 0;
        while (strike < face->num_fixed_sizes &&
               (face->available_sizes[strike].y_ppem + 32) >> 6 != 16)
            ++strike;
        ASSERT_LT(strike, face->num_fixed_sizes);
        ASSERT_EQ(FT_Select_Size(face, strike), 0);
        for (const auto& format : kByteFormats) {
            SCOPED_TRACE(format.word);
            TableChoice choice = choiceOf(c.chars, TableKind::Fixed, format.value);
            choice.size.value = 16;
            // One Font serves all the formats and then the GFX table, so making a table must leave
            // nothing behind that changes the next one.
            const MadeTable fixed = makeTable(font, choice);
            ASSERT_TRUE(fixed.set.missing.empty());
            EXPECT_TRUE(fixed.fixed->clipped.empty());
            EXPECT_EQ(fixed.grid.cell.height, 16);
            for (std::size_t i = 0; i < fixed.fixed->codes.size(); ++i)
                ASSERT_EQ(fixedCell(*fixed.fixed, i),
                          ownBitmapInCell(face, fixed.fixed->codes[i], fixed.grid))
                    << codeName(fixed.fixed->codes[i]);
        }
        TableChoice choice = choiceOf(c.chars, TableKind::Gfx);
        const MadeTable gfx = makeTable(font, choice);
        // Going through the characters asked for is enough, as the fixed tables above have shown
        // that the font lacks none of them.
        for (char32_t code : choice.chars)
            ASSERT_EQ(gfxGlyphInCell(*gfx.gfx, code, gfx.grid),
                      ownBitmapInCell(face, code, gfx.grid))
                << codeName(code);
        // The face goes first: closing the library also frees its faces, and the handle would then
        // be dangling.
        FT_Done_Face(face);
        FT_Done_FreeType(library);
    }
}

TEST(FontTable, OutlinesAreHintedToWholePixelStems) {
    // At 16 px the version 35 hinting makes l a solid stem and the mono render
    // leaves no stray pixel beside it.
    TableChoice choice = choiceOf("0x6C", TableKind::Gfx);
    const MadeTable made = make(kDejaVuSans, choice);
    // Fetching with at makes an empty glyph list throw instead of reading past its end.
    const Glyph& l = made.set.glyphs.at(0);
    EXPECT_GE(l.height, 11);
    EXPECT_LE(l.width, 2);
    // Ink holds one value per pixel of the glyph's box. All ones means the box is filled
    // completely, so an extra pixel at the side would widen the box and leave zeros in it.
    EXPECT_TRUE(std::all_of(l.ink.begin(), l.ink.end(), [](std::uint8_t p) { return p == 1; }));
}

TEST(FontTable, GreyCoverageKeepsThePixelsAtTheLevel) {
    TableChoice choice = choiceOf("32-126", TableKind::Gfx);
    choice.size.value = 24;
    choice.rendering.antialias = true;
    // The lambda changes the shared choice and renders the whole set again for each level,
    // counting the pixels kept.
    const auto ink = [&](int coverage) {
        choice.rendering.coverage = coverage;
        std::size_t n = 0;
        for (const Glyph& g : make(kDejaVuSans, choice).set.glyphs)
            n += static_cast<std::size_t>(std::count(g.ink.begin(), g.ink.end(), 1));
        return n;
    };
    const std::size_t light = ink(16), middle = ink(128), heavy = ink(250);
    // A higher level keeps fewer pixels. The strict comparisons would fail if the level were
    // ignored, and the last one makes sure that even 250 leaves something.
    EXPECT_GT(light, middle);
    EXPECT_GT(middle, heavy);
    EXPECT_GT(heavy, 0u);
}

TEST(FontTable, FixedCellsFitTheLargestAdvanceAndClipWhatDoesNotFit) {
    const MadeTable mono = make(kDejaVuMono, choiceOf("32-126", TableKind::Fixed));
    EXPECT_EQ(mono.grid.cell.width, 10); // DejaVu Sans Mono advances 10 px at 16 px
    // The height comes from the ascent and descent of the whole set, so the glyphs share one
    // baseline.
    EXPECT_EQ(mono.grid.cell.height, mono.set.ascent + mono.set.descent);
    EXPECT_TRUE(mono.fixed->contiguous());
    // DejaVu Sans's j and i with circumflex reach left of the pen: the font's
    // cell grows to hold them, the pen moved right.
    const MadeTable sans = make(kDejaVuSans, choiceOf("32-126,0xA0-0xFF", TableKind::Fixed));
    EXPECT_TRUE(sans.fixed->clipped.empty());
    EXPECT_GT(sans.grid.penX, 0);
    for (const Glyph& g : sans.set.glyphs) {
        EXPECT_TRUE(fitsCell(sans.grid, g)) << codeName(g.code);
        EXPECT_LE(g.advance, sans.grid.cell.width);
    }
    TableChoice small = choiceOf("65,0x6A", TableKind::Fixed, {}, 8);
    // A's box is 5 x 6 and j's is 3 x 8, so neither fits 4 x 4. A cell size given by the caller is
    // kept as it is, and glyphs too large for it are cut and named in one warning.
    small.cell = CellSize{4, 4};
    const MadeTable clipped = make(kDotsBdf, small);
    EXPECT_EQ(clipped.fixed->clipped, (std::vector<char32_t>{65, 0x6A}));
    ASSERT_EQ(clipped.warnings.size(), 1u);
    EXPECT_EQ(clipped.warnings[0], "U+0041, U+006A do not fit the 4 x 4 cell and are clipped");
}

TEST(FontTable, MissingCharactersAreLeftOutOrDrawnAsTheReplacementGlyph) {
    TableChoice choice = choiceOf("65,0x3042,0x20AC", TableKind::Fixed);
    // DejaVu Sans has no U+3042. By default the character gets no cell, and the table shrinks to
    // the two that exist.
    EXPECT_EQ(make(kDejaVuSans, choice).fixed->codes, (std::vector<char32_t>{65, 0x20AC}));
    choice.missing = Missing::Notdef;
    const MadeTable notdef = make(kDejaVuSans, choice);
    // Codes are sorted, so the replacement comes last although it was asked for second. The
    // character still counts as missing even though something is drawn for it.
    EXPECT_EQ(notdef.fixed->codes, (std::vector<char32_t>{65, 0x20AC, 0x3042}));
    EXPECT_EQ(notdef.set.missing, std::vector<char32_t>{0x3042});
    EXPECT_NE(notdef.fixed->bytes, std::vector<std::uint8_t>(notdef.fixed->bytes.size(), 0));
}

TEST(FontTable, WideGapsInAGfxRangeAreWarnedAboutWithTheirCost) {
    const MadeTable made = make(kDejaVuSans, choiceOf("32-126,U+20AC", TableKind::Gfx));
    // The gap runs from 127 to 0x20AB, which is 8364 - 127 = 8237 codes. At 7 bytes a record that
    // makes the 57659 bytes named in the warning.
    EXPECT_EQ(made.gfx->emptyRecords, 0x20AC - 127u);
    ASSERT_EQ(made.warnings.size(), 1u);
    EXPECT_EQ(made.warnings[0], "8237 characters between U+0020 and U+20AC have no glyph, and "
                                "their empty records take 57659 bytes; a fixed table (--table "
                                "fixed) with its code list holds only the characters asked");
}

TEST(FontTable, RefusesWhatCannotBeMade) {
    // Each call has to fail with a message containing the words. The lambdas hold the choices
    // below by reference, so those must stay in scope until the loop has run.
    struct Case {
        const char* label;
        std::function<void()> call;
        const char* words;
    };
    TableChoice big = choiceOf("32-255", TableKind::Gfx);
    big.size.value = 120;
    // At this height a glyph's top lies more than 128 rows above the baseline, which a signed byte
    // cannot hold.
    TableChoice tall = choiceOf("32-126", TableKind::Gfx);
    tall.size.value = 200;
    TableChoice tiny = choiceOf("32-126", TableKind::Gfx);
    tiny.size.value = 3;
    TableChoice points = choiceOf("32-126", TableKind::Gfx);
    // 200 points at 141 DPI are 200 * 141 / 72 = 391.7, rounded to 392 pixels. The limit of 255
    // applies after this conversion, not to the points.
    points.size = {FontSize::Unit::Points, 200, 141, true};
    // Drawing the replacement glyph keeps U+1F600 in the table, and so the range would end past
    // what a GFX font can record.
    TableChoice notdef = choiceOf("65,0x1F600", TableKind::Gfx);
    notdef.missing = Missing::Notdef;
    TableChoice thirteen = choiceOf("65", TableKind::Fixed);
    thirteen.size.value = 13;
    const Case cases[] = {
        {"bitmap over 64 KB", [&] { make(kDejaVuSans, big); }, "The glyph bitmaps take"},
        {"offset past -128", [&] { make(kDejaVuSans, tall); },
         "The y offset of U+0021 is -146, beyond the -128 to 127 a GFX font record holds"},
        {"too small", [&] { make(kDejaVuSans, tiny); }, "out of range: a font is made at 4 to 255"},
        {"points past 255 px", [&] { make(kDejaVuSans, points); },
         "200 points at 141 DPI (392 pixels)"},
        {"strike it lacks", [&] { make(kTerminusPcf, thirteen); },
         "without a size of 13 pixels; its sizes are 16 pixels"},
        {"nothing the font has", [&] { make(kTerminusPcf, choiceOf("0x3042", TableKind::Fixed)); },
         "has none of the characters asked for (U+3042)"},
        {"past U+FFFF in GFX", [&] { make(kUnifont, notdef); }, "past U+FFFF"},
        {"no face 3", [&] { Font::open(kDejaVuSans, 3); },
         "It has no face 3 (its faces are 0 to 0)"},
        {"not a font", [&] { Font::fromBytes(std::vector<std::uint8_t>(4096, 'x'), "notes.txt"); },
         "Cannot read font \"notes.txt\". It is no font file"},
        {"cut TrueType",
         [&] {
             // The first 3000 bytes still begin as a TrueType font, so the message must speak of a
             // cut file and not of something that is no font.
             std::vector<std::uint8_t> bytes = fontFileBytes(kDejaVuSans);
             Font::fromBytes(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 3000),
                             "cut.ttf");
         },
         "Cannot read font \"cut.ttf\". It is cut short or damaged"},
        {"empty", [&] { Font::fromBytes({}, "empty.ttf"); }, "\"empty.ttf\". The file is empty"},
        {"no file", [&] { Font::open("/nonexistent/x.ttf"); }, "\"/nonexistent/x.ttf\""},
        {"damaged gzip",
         [&] {
             std::vector<std::uint8_t> bytes = fontFileBytes(kTerminusPcf);
             Font::fromBytes(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 200),
                             "cut.pcf");
         },
         "\"cut.pcf\""},
    };
    for (const Case& c : cases) {
        const std::string message = failure(c.call);
        EXPECT_NE(message.find(c.words), std::string::npos) << c.label << ": " << message;
    }
}

TEST(FontTable, ADamagedOutlineFontIsRefusedNotCrashedOn) {
    std::vector<std::uint8_t> bytes = fontFileBytes(kDejaVuSans);
    // 12 bytes are just the header with no table directory, 2000 end early in the file, and half
    // the file keeps many tables whole.
    for (std::size_t cut : {std::size_t{12}, std::size_t{2000}, bytes.size() / 2}) {
        const std::string message = failure([&] {
            // Opening and rendering both belong to the guarded call, because a cut font may open
            // and fail only when its glyphs are loaded. Either way the error has to name the file.
            Font font =
                Font::fromBytes({bytes.begin(), bytes.begin() + static_cast<long>(cut)}, "cut.ttf");
            makeTable(font, choiceOf("32-126", TableKind::Gfx));
        });
        EXPECT_NE(message.find("\"cut.ttf\""), std::string::npos) << cut << ": " << message;
    }
}

std::uint32_t bigEndian(const std::vector<std::uint8_t>& b, std::size_t at, int bytes) {
    // Reads at most 4 bytes, the most significant first: 0x01 0x0C gives 268. The caller must keep
    // the range inside the vector.
    std::uint32_t v = 0;
    for (int i = 0; i < bytes; ++i)
        v = v << 8 | b[at + static_cast<std::size_t>(i)];
    return v;
}

void putBigEndian(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
    // Fills the four bytes from the last to the first, taking the lowest 8 bits each time. It
    // overwrites and never grows the vector, so the room must already be there.
    for (int i = 3; i >= 0; --i, v >>= 8)
        b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v);
}

// A TrueType collection of the fonts, as the OpenType format lays one out:
// the "ttcf" header with an offset per font, each font's table directory,
// then every table, its offset from the start of the collection.
std::vector<std::uint8_t> collectionOf(const std::vector<std::vector<std::uint8_t>>& fonts) {
    std::vector<std::uint8_t> out = {'t', 't', 'c', 'f', 0, 1, 0, 0, 0, 0, 0, 0};
    putBigEndian(out, 8, static_cast<std::uint32_t>(fonts.size()));
    // Room for the offsets is made before any directory is added, so that the sizes used as
    // offsets below are final. With two fonts the first directory starts at 12 + 4 * 2 = 20.
    out.resize(out.size() + 4 * fonts.size());
    std::vector<std::size_t> directories;
    for (std::size_t f = 0; f < fonts.size(); ++f) {
        // The table count is the 16-bit number at byte 4. The directory is the 12-byte header and
        // 16 bytes for each table.
        const std::size_t tables = bigEndian(fonts[f], 4, 2);
        putBigEndian(out, 12 + 4 * f, static_cast<std::uint32_t>(out.size()));
        directories.push_back(out.size());
        out.insert(out.end(), fonts[f].begin(),
                   fonts[f].begin() + static_cast<long>(12 + 16 * tables));
    }
    // The copied records still hold offsets into their own files. This second pass corrects them
    // in place, which is why the directory positions were kept.
    for (std::size_t f = 0; f < fonts.size(); ++f)
        for (std::size_t t = 0; t < bigEndian(fonts[f], 4, 2); ++t) {
            // Within a record the table's offset is at byte 8 and its length at byte 12.
            const std::size_t record = 12 + 16 * t;
            const std::size_t offset = bigEndian(fonts[f], record + 8, 4);
            const std::size_t length = bigEndian(fonts[f], record + 12, 4);
            // Tables start on multiples of four, so a size of 21 grows to 24 with zero bytes. The
            // new offset has to be written after this padding and before the table is appended,
            // while the size is exactly where the table will start.
            out.resize((out.size() + 3) / 4 * 4);
            putBigEndian(out, directories[f] + record + 8, static_cast<std::uint32_t>(out.size()));
            out.insert(out.end(), fonts[f].begin() + static_cast<long>(offset),
                       fonts[f].begin() + static_cast<long>(offset + length));
        }
    return out;
}

TEST(FontTable, ACollectionGivesTheFaceAsked) {
    const std::vector<std::uint8_t> collection =
        collectionOf({fontFileBytes(kDejaVuSans),
                      fontFileBytes("/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf")});
    Font first = Font::fromBytes(collection, "two.ttc", 0);
    EXPECT_EQ(first.faceCount(), 2);
    EXPECT_EQ(first.family(), "DejaVu Sans");
    Font second = Font::fromBytes(collection, "two.ttc", 1);
    EXPECT_EQ(second.family() + " " + second.style(), "DejaVu Sans Mono Bold");
    // The second face must give the same bytes as its own file, which shows that its tables are
    // read from the right place in the collection.
    const MadeTable mono = makeTable(second, choiceOf("32-126", TableKind::Fixed));
    EXPECT_EQ(mono.fixed->bytes, make("/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf",
                                      choiceOf("32-126", TableKind::Fixed))
                                     .fixed->bytes);
    // Faces count from 0, so an index equal to the count is already out of range.
    EXPECT_NE(failure([&] {
                  Font::fromBytes(collection, "two.ttc", 2);
              }).find("It has no face 2 (its faces are 0 to 1)"),
              std::string::npos);
}

TEST(FontTable, SampleIsDrawnFromTheTableBytes) {
    const MadeTable gfx = make(kDotsBdf, choiceOf("32,65,106", TableKind::Gfx, {}, 8));
    const Image sample = drawSample(gfx, U"A jA\nj");
    // Origin: nothing reaches left of the pen, the tallest glyph (j) rises 6 rows.
    EXPECT_EQ(sample.width(), 4 * 6);
    // The line break starts a new row of text one line height, 8 pixels, further down and back at
    // the left edge.
    EXPECT_EQ(sample.height(), 8 + 8);
    Image expected(24, 16);
    // Each entry is the left edge, the top and the index into the dots cells, 0 for A and 1 for j.
    // The space draws nothing but still advances 6, which puts the first j at 12.
    for (auto [x, y, cell] :
         {std::tuple{0, 0, 0}, std::tuple{12, 0, 1}, std::tuple{18, 0, 0}, std::tuple{0, 8, 1}})
        for (int cy = 0; cy < 8; ++cy)
            for (int cx = 0; cx < 6; ++cx)
                if (isDark(cellPicture(kDotsCells[cell]).pixel(cx, cy)))
                    expected.setPixel(x + cx, y + cy, kBlack);
    EXPECT_EQ(sample, expected);
    // A fixed table stores whole cells instead of trimmed boxes, yet the same text must come out
    // pixel for pixel alike.
    const MadeTable fixed = make(kDotsBdf, choiceOf("32,65,106", TableKind::Fixed, {}, 8));
    EXPECT_EQ(drawSample(fixed, U"A jA\nj"), expected);
}

TEST(FontTable, SheetPutsSixteenGlyphsARowInCodeOrder) {
    const MadeTable made = make(kTerminusPcf, choiceOf("32-126", TableKind::Gfx));
    const Image sheet = glyphSheet(made);
    // 95 glyphs at 16 a row fill five rows and leave 15 for a sixth. Each place is 8 x 16 pixels.
    EXPECT_EQ(sheet.width(), 16 * 8);
    EXPECT_EQ(sheet.height(), 6 * 16);
    TableChoice fixed = choiceOf("32-126", TableKind::Fixed);
    const MadeTable cells = make(kTerminusPcf, fixed);
    // 'A' is glyph 33: row 2, column 1.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 8; ++x)
            ASSERT_EQ(sheet.pixel(8 + x, 32 + y), fixedCell(*cells.fixed, 33).pixel(x, y));
}

TEST(FontTable, AutoNamesCarryFamilyStyleAndSize) {
    // Names become lower case with underscores. Bold is kept, while Book and Regular add nothing.
    // A family starting with a digit gets a prefix, since a C name cannot begin with one.
    EXPECT_EQ(autoTableName("DejaVu Sans Mono", "Bold", {FontSize::Unit::Points, 12, 141, true}),
              "dejavu_sans_mono_bold_12pt");
    EXPECT_EQ(autoTableName("DejaVu Sans", "Book", {FontSize::Unit::Pixels, 16, 141, true}),
              "dejavu_sans_16px");
    EXPECT_EQ(autoTableName("8-bit Font", "Regular", {FontSize::Unit::Pixels, 8, 141, true}),
              "image_8_bit_font_8px");
    // A table of a font is named at the size it was opened at; one without a
    // family name after its file.
    std::vector<std::uint8_t> bytes = fontFileBytes(kDotsBdf);
    const std::string text(bytes.begin(), bytes.end());
    // The line that carries the font's full name is replaced up to its line break, so the font
    // still loads but offers no family name.
    const std::size_t line = text.find("FONT -");
    const std::string plain =
        text.substr(0, line) + "FONT plain" + text.substr(text.find('\n', line));
    // The bytes are already in memory, so the path serves only as a name. The table name takes its
    // file part up to the first dot, "my".
    Font font = Font::fromBytes({plain.begin(), plain.end()}, "/fonts/my.dots.bdf");
    const TableChoice choice = choiceOf("65", TableKind::Fixed, ByteFormat::VerticalPages, 8);
    makeTable(font, choice);
    EXPECT_EQ(font.family(), "");
    EXPECT_EQ(autoTableName(font, choice.size), "my_8px");
    // 6 points at 96 DPI are also 8 pixels, but the name keeps the unit in which the size was
    // asked for.
    EXPECT_EQ(autoTableName(font, {FontSize::Unit::Points, 6, 96, true}), "my_6pt");
}

} // namespace
} // namespace dm::font

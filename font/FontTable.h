#pragma once

#include "base/Choice.h"
#include "convert/ByteFormat.h"
#include "font/CharSet.h"
#include "font/FixedTable.h"
#include "font/Font.h"
#include "font/GfxTable.h"
#include "picture/Image.h"

#include <optional>
#include <string>
#include <vector>

namespace dm::font {

enum class TableKind { Gfx, Fixed };

inline constexpr Choice<TableKind> kTableKinds[] = {
    {TableKind::Gfx, "gfx", "gfx", "Proportional (GFX font)"},
    {TableKind::Fixed, "fixed", "fixed", "Fixed cells"},
};

inline constexpr Choice<Missing> kMissingChoices[] = {
    {Missing::Skip, "skip", "skip", "Leave out"},
    {Missing::Notdef, "notdef", "notdef", "Draw the replacement glyph"},
};

// Everything the user chooses about a table besides the font.
struct TableChoice {
    FontSize size;
    Rendering rendering;
    CharSet chars = parseCharSet(kDefaultChars);
    Missing missing = Missing::Skip;
    TableKind kind = TableKind::Gfx;
    ByteFormat format = ByteFormat::VerticalPages; // of the fixed cells
    std::optional<CellSize> cell;                  // of the fixed cells and the sheet
};

// A font made into a table, with the warnings the user should read.
struct MadeTable {
    TableKind kind = TableKind::Gfx;
    GlyphSet set;
    CellGrid grid; // of the fixed cells and the glyph sheet
    std::optional<FixedTable> fixed;
    std::optional<GfxTable> gfx;
    std::vector<std::string> warnings; // one line each
    std::string caption;               // "DejaVu Sans Mono Bold 16 px"
};

// Sets the font's size and renders the set into the chosen layout; throws
// dm::Error for what cannot be made (a size the font lacks, a set with
// nothing the font has, values past the GFX records).
MadeTable makeTable(Font& font, const TableChoice& choice);

std::string tableHeaderText(const MadeTable& table, const std::string& name);

// The glyphs in cells of the table's grid, 16 a row in code order, black on white.
Image glyphSheet(const MadeTable& table);

// The text drawn from the table's bytes (not from the font), as the firmware
// draws it: the GFX records and bit streams, or the fixed cells side by
// side. A line feed starts a new line; characters the table lacks are left out.
Image drawSample(const MadeTable& table, const std::u32string& text);

// Where the GFX sample puts the first line's cursor: left of it room for
// ink that reaches left of the pen, above it the tallest glyph of the table.
struct SampleOrigin {
    std::int32_t x = 0;
    std::int32_t baseline = 0;
};
SampleOrigin gfxSampleOrigin(const GfxTable& table, const std::u32string& text);

// "dejavu_sans_mono_bold_12pt": family, style (unless regular) and size.
std::string autoTableName(const std::string& family, const std::string& style,
                          const FontSize& size);
// The same for a table of FONT made at the size asked (pixels: the size the
// font was opened at); a font without a family name (a bare BDF) is named
// after its file.
std::string autoTableName(const Font& font, FontSize asked);

} // namespace dm::font

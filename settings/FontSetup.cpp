/*
 * Keeps the font dialog's choices in the settings file and turns them into the request for a font
 * table. Reading starts from the defaults of FontSetup and replaces a choice only where the stored
 * text is acceptable, so one bad value does not spoil the others. Writing uses the same keys and
 * words, so a change to one side needs the same change to the other.
 */
#include "settings/FontSetup.h"

#include "base/Error.h"
#include "base/IntText.h"
#include "base/SizeText.h"
#include "settings/Profile.h"

#include <string>

namespace dm {

namespace {

// A number out of range is replaced by the fallback, not moved to the nearest limit: a point size
// of 1200 against the range 1 to 1000 gives 12, the default, not 1000.
int numberOr(int fallback, const std::string& text, int low, int high) {
    const std::optional<std::int32_t> n = tryStrToInt(text);
    return n && *n >= low && *n <= high ? *n : fallback;
}

bool flagOr(bool fallback, std::string_view text) {
    return text == "1" ? true : text == "0" ? false : fallback;
}

} // namespace

font::TableChoice FontSetup::choice() const {
    font::TableChoice c;
    c.size.unit = points ? font::FontSize::Unit::Points : font::FontSize::Unit::Pixels;
    // Both sizes are kept in the setup, but only the one for the chosen unit reaches the table.
    c.size.value = points ? pointSize : pixels;
    c.size.dpi = dpi;
    c.rendering = {antialias, coverage};
    c.missing = missing;
    c.kind = kind;
    c.format = format;
    // The cell stays unset otherwise, which leaves the font's own cell in force even though a
    // width and height are stored.
    if (ownCell)
        c.cell = font::CellSize{cellWidth, cellHeight};
    try {
        c.chars = font::parseCharSet(chars);
    } catch (const Error&) {
        // The dialog shows the fault; the table keeps the default set meanwhile.
    }
    return c;
}

std::optional<FontSetup> readFontSetup(const ProfileText& profile) {
    if (!profile.hasSection(kFontSection))
        return std::nullopt;
    const auto read = [&](std::string_view key) { return profile.readString(kFontSection, key); };
    FontSetup s;
    const std::string source = read("Source");
    // Any word other than these two keeps the default, an installed family.
    s.useFamily = source == "family" ? true : source == "file" ? false : s.useFamily;
    s.file = read("File");
    // An empty family would name no font, so the default stays. File, style and array name are
    // taken as they come, since empty is a valid value for them.
    if (const std::string family = read("Family"); !family.empty())
        s.family = family;
    s.style = read("Style");
    s.face = numberOr(s.face, read("Face"), 0, 65535);
    // Everything but "pt" means pixels, a missing entry included.
    s.points = read("Unit") == "pt";
    s.pixels = numberOr(s.pixels, read("Pixels"), font::kMinPixels, font::kMaxPixels);
    s.pointSize = numberOr(s.pointSize, read("Points"), 1, 1000);
    s.dpi = numberOr(s.dpi, read("Dpi"), 1, 2400);
    s.antialias = flagOr(s.antialias, read("Antialias"));
    s.coverage = numberOr(s.coverage, read("Coverage"), 0, 255);
    if (const std::string chars = read("Chars"); !chars.empty())
        s.chars = chars;
    s.missing = choiceByKey(font::kMissingChoices, read("Missing")).value_or(s.missing);
    s.kind = choiceByKey(font::kTableKinds, read("Table")).value_or(s.kind);
    s.format = formatFromKey(read("Format")).value_or(s.format);
    // Width and height are replaced together or not at all, so a half-readable size cannot mix
    // with the default.
    if (const auto cell = sizeFromText(read("CellSize"), 255))
        s.cellWidth = cell->width, s.cellHeight = cell->height;
    s.ownCell = flagOr(s.ownCell, read("OwnCell"));
    if (const std::string sample = read("Sample"); !sample.empty())
        s.sample = sample;
    const int zoom = numberOr(s.zoom, read("Zoom"), 1, 4);
    // The range check lets 3 through, but only 1, 2 and 4 are zoom steps, so 3 keeps the default
    // of 2.
    s.zoom = zoom == 3 ? s.zoom : zoom;
    s.arrayName = read("Array");
    return s;
}

// Values are written without a range check; one outside the limits in readFontSetup() comes back
// as its default.
void writeFontSetup(ProfileFile& file, const FontSetup& s) {
    const std::string face = std::to_string(s.face), pixels = std::to_string(s.pixels),
                      points = std::to_string(s.pointSize), dpi = std::to_string(s.dpi),
                      coverage = std::to_string(s.coverage), zoom = std::to_string(s.zoom),
                      cellSize = sizeText(s.cellWidth, s.cellHeight);
    const ProfileEntry entries[] = {
        {"Source", s.useFamily ? "family" : "file"},
        {"File", s.file},
        {"Family", s.family},
        {"Style", s.style},
        {"Face", face},
        {"Unit", s.points ? "pt" : "px"},
        {"Pixels", pixels},
        {"Points", points},
        {"Dpi", dpi},
        {"Antialias", s.antialias ? "1" : "0"},
        {"Coverage", coverage},
        {"Chars", s.chars},
        {"Missing", choiceOf(font::kMissingChoices, s.missing).key},
        {"Table", choiceOf(font::kTableKinds, s.kind).key},
        {"Format", formatKey(s.format)},
        {"OwnCell", s.ownCell ? "1" : "0"},
        {"CellSize", cellSize},
        {"Sample", s.sample},
        {"Zoom", zoom},
        {"Array", s.arrayName},
    };
    file.writeStrings(kFontSection, entries);
}

} // namespace dm

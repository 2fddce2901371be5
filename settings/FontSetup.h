#pragma once

#include "convert/ByteFormat.h"
#include "font/FontTable.h"

#include <optional>
#include <string>
#include <string_view>

namespace dm {

class ProfileFile;
class ProfileText;

inline constexpr std::string_view kFontSection = "Font";

// The choices of the Font to Table dialog, as kept in the settings file.
struct FontSetup {
    bool useFamily = true; // an installed family rather than a file
    std::string file;      // UTF-8
    std::string family = "DejaVu Sans Mono";
    std::string style; // empty: the family's regular style
    int face = 0;
    bool points = false; // the size in points at `dpi`, else in pixels
    int pixels = font::kDefaultPixels;
    int pointSize = 12;
    int dpi = font::kDefaultDpi;
    bool antialias = false;
    int coverage = 128;
    std::string chars{font::kDefaultChars};
    font::Missing missing = font::Missing::Skip;
    font::TableKind kind = font::TableKind::Gfx;
    ByteFormat format = ByteFormat::VerticalPages;
    bool ownCell = false; // cells of cellWidth x cellHeight rather than the font's own
    int cellWidth = 8, cellHeight = 16;
    std::string sample = "The quick brown fox 0123456789";
    int zoom = 2;          // 1, 2 or 4
    std::string arrayName; // empty: named after the font

    // The size, rendering, layout and (when they read) characters of the table.
    font::TableChoice choice() const;

    bool operator==(const FontSetup&) const = default;
};

// The "Font" section of the profile, or nothing when it has none. A value
// that cannot be read (edited by hand) gives that choice's default.
std::optional<FontSetup> readFontSetup(const ProfileText& profile);

// Writes every choice into the "Font" section. Throws dm::Error naming the
// file when it cannot be written.
void writeFontSetup(ProfileFile& file, const FontSetup& setup);

} // namespace dm

#pragma once

#include "font/FontTable.h"
#include "tools/common/CommandLine.h"

#include <optional>
#include <string>

namespace dm::tool {

extern const char* const kFontUsage;

// What the command line of dotmason-font asks for.
struct FontOptions {
    std::string font; // a file, or an installed family ("DejaVu Sans Mono:bold")
    int face = 0;     // in a collection
    font::TableChoice choice;
    std::optional<std::string> charsFrom; // a UTF-8 text file whose characters are wanted
    std::string arrayName = "auto";
    std::optional<std::string> out;       // the C header
    std::optional<std::string> sheet;     // the glyph sheet, PNG or BMP
    std::optional<std::string> sample;    // UTF-8 text
    std::optional<std::string> sampleOut; // PNG or BMP
    bool listFamilies = false;
};

// Reads the arguments after the program name. Returns nothing when --help was
// asked for; throws UsageError.
std::optional<FontOptions> parseFontOptions(int argc, const char* const* argv);

} // namespace dm::tool

#pragma once

#include <string>
#include <string_view>

namespace dm {

class ProfileFile;

inline constexpr std::string_view kSetupFileName = "dotmason.ini";
inline constexpr std::string_view kSetupSection = "Setup";

// The listing's output format in the form each value is stored in the file:
// the four text settings quoted once their edit has changed, so blanks at
// either end survive; the extension always bare.
struct TSetup {
    std::string LineHdr;  // key "edLineHdr"
    std::string LineTrlr; // key "edLineTrlr"
    std::string Frmt;     // key "edFrmt"
    std::string NumSep;   // key "edNumSep"
    std::string Ext;      // key "edExt"

    bool operator==(const TSetup&) const = default;
};

// The text between one double quote before it and one after it; nothing
// inside is escaped.
std::string quotedSetting(std::string_view text);

// What a start without a settings file uses: "Data: ", ";", "$", "," and "bas".
TSetup defaultOutputSetup();

// The values to put into the edits: those of the file's "Setup" section (a
// missing key is empty) when the file exists, else the defaults. Throws
// dm::Error when the file exists but cannot be read.
TSetup readOutputSetup(const ProfileFile& file);

// Writes the five entries in the order LineHdr, LineTrlr, Frmt, NumSep, Ext.
// Throws dm::Error naming the file when it cannot be written.
void writeOutputSetup(ProfileFile& file, const TSetup& setup);

} // namespace dm

#pragma once

#include "convert/ByteFormat.h"
#include "convert/Target.h"

#include <optional>
#include <string>
#include <string_view>

namespace dm {

class ProfileFile;

inline constexpr std::string_view kExportSection = "Export";

// The choices of the last C source or X bitmap export, kept in their own
// section of the settings file, which a run that exports nothing never writes.
struct ExportSetup {
    ByteFormat format = ByteFormat::VerticalPages; // key "Format": hmsb, hlsb, vpages, vpages-msb
    std::string name;                              // key "Name": the array name last typed
    std::string picture; // key "Picture": file name (Latin-1) of the picture it was typed for
    std::optional<Target> target;   // key "Target": a target's word, empty for none
    OnesRule ones = OnesRule::Dark; // key "Ones": dark or light

    bool operator==(const ExportSetup&) const = default;

    // The name to offer for a picture: the one typed for it last time, else
    // one made from its base name.
    std::string nameFor(std::string_view pictureFile, std::string_view baseName) const;
};

// The section's choices, or nothing when the file has no such section; an
// unknown format reads as `fallback`. Throws dm::Error when the file exists
// but cannot be read.
std::optional<ExportSetup> readExportSetup(const ProfileFile& file, ByteFormat fallback);

// Throws dm::Error naming the file when it cannot be written.
void writeExportSetup(ProfileFile& file, const ExportSetup& setup);

} // namespace dm

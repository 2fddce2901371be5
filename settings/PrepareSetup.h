#pragma once

#include "prepare/Prepare.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace dm {

class ProfileFile;
class ProfileText;

inline constexpr std::string_view kPrepareSection = "Prepare";

// The choices of the Prepare for Display dialog, as kept in the settings file.
struct PrepareSetup {
    prepare::Options options{128, 64}; // its size is 0 x 0 when the picture keeps its size
    bool customSize = false; // the size is the one of the Custom boxes, not one of the list
    std::int32_t customWidth = 128, customHeight = 64; // the Custom boxes

    bool operator==(const PrepareSetup&) const = default;
};

// The "Prepare" section of the profile, or nothing when it has none. A value
// that cannot be read (edited by hand) gives that choice's default.
std::optional<PrepareSetup> readPrepareSetup(const ProfileText& profile);

// Writes every choice into the "Prepare" section, after the sections there
// are when it is new. Throws dm::Error naming the file when it cannot be written.
void writePrepareSetup(ProfileFile& file, const PrepareSetup& setup);

} // namespace dm

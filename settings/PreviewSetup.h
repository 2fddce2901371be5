#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace dm {

class ProfileFile;
class ProfileText;

inline constexpr std::string_view kPreviewSection = "Preview";

// The LCD preview's zoom and look, as kept in the settings file.
struct PreviewSetup {
    int zoom = 2;         // key "Zoom": 1 to 8
    std::size_t look = 0; // key "Look": the look's name; an index of allLcdLooks()

    bool operator==(const PreviewSetup&) const = default;
};

// The "Preview" section of the profile, or nothing when it has none. A value
// that cannot be read (edited by hand) gives that choice's default.
std::optional<PreviewSetup> readPreviewSetup(const ProfileText& profile);

// Throws dm::Error naming the file when it cannot be written.
void writePreviewSetup(ProfileFile& file, const PreviewSetup& setup);

} // namespace dm

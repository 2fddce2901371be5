/*
 * Keeps the preview's zoom and look in one profile section, the look under its name rather than
 * its index, so a reordered list of looks still finds it.
 */
#include "settings/PreviewSetup.h"

#include "base/IntText.h"
#include "base/Text.h"
#include "convert/LcdPreview.h"
#include "picture/LcdLook.h"
#include "settings/Profile.h"

#include <string>

namespace dm {

std::optional<PreviewSetup> readPreviewSetup(const ProfileText& profile) {
    if (!profile.hasSection(kPreviewSection))
        return std::nullopt;
    PreviewSetup setup;
    const std::optional<std::int32_t> zoom =
        tryStrToInt(profile.readString(kPreviewSection, "Zoom"));
    if (zoom && *zoom >= kMinPreviewZoom && *zoom <= kMaxPreviewZoom)
        setup.zoom = *zoom;
    const std::string look = profile.readString(kPreviewSection, "Look");
    // No match leaves look at 0; if two names were equal, the later one would win.
    for (std::size_t i = 0; i < allLcdLooks().size(); ++i)
        if (equalIgnoringCase(look, allLcdLooks()[i].name))
            setup.look = i;
    return setup;
}

void writePreviewSetup(ProfileFile& file, const PreviewSetup& setup) {
    const std::string zoom = std::to_string(setup.zoom);
    // An index past the list is written as the first look's name.
    const ProfileEntry entries[] = {
        {"Zoom", zoom},
        {"Look", allLcdLooks()[setup.look < allLcdLooks().size() ? setup.look : 0].name},
    };
    file.writeStrings(kPreviewSection, entries);
}

} // namespace dm

/*
 * Stores the choices of the last export in their section of the settings file and reads them back,
 * turning enumerated choices into key words and back.
 */
#include "settings/ExportSetup.h"

#include "convert/CSource.h"
#include "settings/Profile.h"

namespace dm {

// A typed name belongs to one picture: for a different picture, or when no name was typed, the
// base name decides.
std::string ExportSetup::nameFor(std::string_view pictureFile, std::string_view baseName) const {
    if (!name.empty() && picture == pictureFile)
        return name;
    return arrayNameFrom(baseName);
}

std::optional<ExportSetup> readExportSetup(const ProfileFile& file, ByteFormat fallback) {
    if (!file.exists())
        return std::nullopt;
    const ProfileText profile = file.read();
    if (!profile.hasSection(kExportSection))
        return std::nullopt;
    ExportSetup setup;
    setup.format = formatFromKey(profile.readString(kExportSection, "Format")).value_or(fallback);
    setup.name = profile.readString(kExportSection, "Name");
    setup.picture = profile.readString(kExportSection, "Picture");
    // A word that matches no target leaves the target unset, whereas an unknown word for the ones
    // rule below falls back to Dark.
    setup.target = choiceByKey(kTargets, profile.readString(kExportSection, "Target"));
    setup.ones = choiceByKey(kOnesRules, profile.readString(kExportSection, "Ones"))
                     .value_or(OnesRule::Dark);
    return setup;
}

void writeExportSetup(ProfileFile& file, const ExportSetup& setup) {
    file.writeString(kExportSection, "Format", formatKey(setup.format));
    file.writeString(kExportSection, "Name", setup.name);
    file.writeString(kExportSection, "Picture", setup.picture);
    // An unset target is written as an empty value, which replaces the word of an earlier export.
    file.writeString(kExportSection, "Target",
                     setup.target ? choiceOf(kTargets, *setup.target).key : "");
    file.writeString(kExportSection, "Ones", choiceOf(kOnesRules, setup.ones).key);
}

} // namespace dm

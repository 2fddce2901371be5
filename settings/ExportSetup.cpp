#include "settings/ExportSetup.h"

#include "convert/CSource.h"
#include "settings/Profile.h"

namespace dm {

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
    return setup;
}

void writeExportSetup(ProfileFile& file, const ExportSetup& setup) {
    file.writeString(kExportSection, "Format", formatKey(setup.format));
    file.writeString(kExportSection, "Name", setup.name);
    file.writeString(kExportSection, "Picture", setup.picture);
}

} // namespace dm

/*
 * Reads and writes the listing's output format through one table of members and keys, so both
 * directions use the same keys.
 */
#include "settings/OutputSetup.h"

#include "settings/Profile.h"

#include <array>

namespace dm {

namespace {

// Pairs a text member of TSetup with its key; the pointer to member lets one loop reach all five.
struct Field {
    std::string TSetup::*member;
    std::string_view key;
};

// In the order the entries are written.
constexpr std::array<Field, 5> kFields{{
    {&TSetup::LineHdr, "edLineHdr"},
    {&TSetup::LineTrlr, "edLineTrlr"},
    {&TSetup::Frmt, "edFrmt"},
    {&TSetup::NumSep, "edNumSep"},
    {&TSetup::Ext, "edExt"},
}};

} // namespace

std::string quotedSetting(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

TSetup defaultOutputSetup() {
    // The values fill the members by position, so reordering TSetup would silently swap them.
    return {"Data: ", ";", "$", ",", "bas"};
}

TSetup readOutputSetup(const ProfileFile& file) {
    if (!file.exists())
        return defaultOutputSetup();
    const ProfileText profile = file.read();
    TSetup setup;
    for (const auto& field : kFields)
        setup.*field.member = profile.readString(kSetupSection, field.key);
    return setup;
}

void writeOutputSetup(ProfileFile& file, const TSetup& setup) {
    // Sized from the table, so a field added there is also written.
    std::array<ProfileEntry, kFields.size()> entries;
    for (std::size_t i = 0; i < kFields.size(); ++i)
        entries[i] = {kFields[i].key, setup.*kFields[i].member};
    file.writeStrings(kSetupSection, entries);
}

} // namespace dm

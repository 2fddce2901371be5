#include "settings/OutputSetup.h"

#include "settings/Profile.h"

#include <array>

namespace dm {

namespace {

struct Field {
    std::string TSetup::*member;
    std::string_view key;
    bool quoted;
};

// In the order the entries are written.
constexpr std::array<Field, 5> kFields{{
    {&TSetup::LineHdr, "edLineHdr", true},
    {&TSetup::LineTrlr, "edLineTrlr", true},
    {&TSetup::Frmt, "edFrmt", true},
    {&TSetup::NumSep, "edNumSep", true},
    {&TSetup::Ext, "edExt", false},
}};

} // namespace

std::string quotedSetting(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

TSetup defaultOutputSetup() {
    return {"Data: ", ";", "$", ",", "bas"};
}

TSetup designOutputTexts() {
    return {"Data:", ";", "$", ",", "bas"};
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

TSetup heldOutputSetup(const TSetup& loaded, const TSetup& shownBefore) {
    TSetup held = loaded;
    for (const auto& field : kFields) {
        if (field.quoted && loaded.*field.member != shownBefore.*field.member)
            held.*field.member = quotedSetting(loaded.*field.member);
    }
    return held;
}

void writeOutputSetup(ProfileFile& file, const TSetup& setup) {
    for (const auto& field : kFields)
        file.writeString(kSetupSection, field.key, setup.*field.member);
}

} // namespace dm

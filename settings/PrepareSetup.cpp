/*
 * Carries one dialog's choices between a PrepareSetup and the text entries of a profile section.
 * Reading starts from a default-built setup and overwrites a field when its text is accepted, so
 * an incomplete section still gives a complete setup. Writing produces the keys and texts that
 * reading understands and hands them over in a single call.
 */
#include "settings/PrepareSetup.h"

#include "base/IntText.h"
#include "base/SizeText.h"
#include "base/Text.h"
#include "prepare/PrepareChoices.h"
#include "settings/Profile.h"

#include <string>

namespace dm {

namespace {

// Exactly "1" or "0" counts; a missing key reads as empty text and so gives the fallback.
bool flagOr(bool fallback, std::string_view text) {
    return text == "1" ? true : text == "0" ? false : fallback;
}

std::string_view flipText(bool horizontal, bool vertical) {
    return horizontal && vertical ? "hv" : horizontal ? "h" : vertical ? "v" : "none";
}

} // namespace

std::optional<PrepareSetup> readPrepareSetup(const ProfileText& profile) {
    if (!profile.hasSection(kPrepareSection))
        return std::nullopt;
    const auto read = [&](std::string_view key) {
        return profile.readString(kPrepareSection, key);
    };
    PrepareSetup setup;
    prepare::Options& o = setup.options;
    // Read before Size, because the "custom" branch below copies these two numbers into the
    // options.
    if (const auto custom = sizeFromText(read("CustomSize"), kMaxPrepareSide))
        setup.customWidth = custom->width, setup.customHeight = custom->height;
    const std::string size = read("Size");
    if (equalIgnoringCase(size, "custom")) {
        setup.customSize = true;
        o.width = setup.customWidth, o.height = setup.customHeight;
    } else if (const auto listed = sizeFromText(size, kMaxPrepareSide)) {
        o.width = listed->width, o.height = listed->height;
    } else if (equalIgnoringCase(size, "Keep")) {
        o.width = 0, o.height = 0;
    }
    o.fit = choiceByKey(prepare::kFits, read("Fit")).value_or(o.fit);
    o.rotate = choiceByKey(prepare::kRotations, read("Rotate")).value_or(o.rotate);
    const std::string flip = read("Flip");
    // Unlisted text must not get through: an empty one, from a missing key, would clear both flips
    // instead of keeping the defaults. "none" holds neither letter, so it clears both.
    if (flip == "h" || flip == "v" || flip == "hv" || flip == "none") {
        o.flipHorizontal = flip.find('h') != std::string::npos;
        o.flipVertical = flip.find('v') != std::string::npos;
    }
    // Out of range is dropped, not clamped: 300 leaves the default.
    const std::optional<std::int32_t> threshold = tryStrToInt(read("Threshold"));
    if (threshold && *threshold >= 0 && *threshold <= 255)
        o.threshold = *threshold;
    o.autoThreshold = flagOr(o.autoThreshold, read("AutoThreshold"));
    o.dither = choiceByKey(prepare::kDithers, read("Dither")).value_or(o.dither);
    o.invert = flagOr(o.invert, read("Invert"));
    return setup;
}

void writePrepareSetup(ProfileFile& file, const PrepareSetup& setup) {
    const prepare::Options& o = setup.options;
    // The custom flag wins over the options' own size, which is then not stored; reading takes it
    // back from CustomSize.
    const std::string size = setup.customSize ? "custom"
                             : o.width == 0   ? "Keep"
                                              : sizeText(o.width, o.height);
    // Named strings, since the entries hold only views and must stay valid until writeStrings
    // returns.
    const std::string customSize = sizeText(setup.customWidth, setup.customHeight);
    const std::string threshold = std::to_string(o.threshold);
    const ProfileEntry entries[] = {
        {"Size", size},
        {"CustomSize", customSize},
        {"Fit", choiceOf(prepare::kFits, o.fit).key},
        {"Rotate", choiceOf(prepare::kRotations, o.rotate).key},
        {"Flip", flipText(o.flipHorizontal, o.flipVertical)},
        {"Threshold", threshold},
        {"AutoThreshold", o.autoThreshold ? "1" : "0"},
        {"Dither", choiceOf(prepare::kDithers, o.dither).key},
        {"Invert", o.invert ? "1" : "0"},
    };
    file.writeStrings(kPrepareSection, entries);
}

} // namespace dm

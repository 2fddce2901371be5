#include "settings/PrepareSetup.h"

#include "base/Error.h"
#include "base/IntText.h"
#include "settings/Profile.h"

#include <string>

namespace dm {

namespace {

// "WxH" with both sides from 1 to kMaxPrepareSide.
std::optional<prepare::Size> sizeFromText(std::string_view text) {
    const std::size_t x = text.find('x');
    if (x == std::string_view::npos)
        return std::nullopt;
    const std::optional<std::int32_t> w = tryStrToInt(text.substr(0, x));
    const std::optional<std::int32_t> h = tryStrToInt(text.substr(x + 1));
    if (!w || !h || *w < 1 || *h < 1 || *w > kMaxPrepareSide || *h > kMaxPrepareSide)
        return std::nullopt;
    return prepare::Size{*w, *h};
}

std::string sizeText(std::int32_t width, std::int32_t height) {
    return std::to_string(width) + "x" + std::to_string(height);
}

// The value read by `parse`, or `fallback` when the text is no such value.
template <class T, class Parse> T valueOr(T fallback, Parse parse) {
    try {
        return parse();
    } catch (const Error&) {
        return fallback;
    }
}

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
    if (const auto custom = sizeFromText(read("CustomSize")))
        setup.customWidth = custom->width, setup.customHeight = custom->height;
    const std::string size = read("Size");
    if (size == "custom") {
        setup.customSize = true;
        o.width = setup.customWidth, o.height = setup.customHeight;
    } else if (const auto listed = sizeFromText(size)) {
        o.width = listed->width, o.height = listed->height;
    } else if (size == "keep") {
        o.width = 0, o.height = 0;
    }
    o.fit = valueOr(o.fit, [&] { return prepare::fitFromText(read("Fit")); });
    o.rotate = valueOr(o.rotate, [&] { return prepare::rotateFromText(read("Rotate")); });
    const std::string flip = read("Flip");
    if (flip == "h" || flip == "v" || flip == "hv" || flip == "none") {
        o.flipHorizontal = flip.find('h') != std::string::npos;
        o.flipVertical = flip.find('v') != std::string::npos;
    }
    const std::optional<std::int32_t> threshold = tryStrToInt(read("Threshold"));
    if (threshold && *threshold >= 0 && *threshold <= 255)
        o.threshold = *threshold;
    o.autoThreshold = flagOr(o.autoThreshold, read("AutoThreshold"));
    o.dither = valueOr(o.dither, [&] { return prepare::ditherFromText(read("Dither")); });
    o.invert = flagOr(o.invert, read("Invert"));
    return setup;
}

void writePrepareSetup(ProfileFile& file, const PrepareSetup& setup) {
    const prepare::Options& o = setup.options;
    const std::string size = setup.customSize ? "custom"
                             : o.width == 0   ? "keep"
                                              : sizeText(o.width, o.height);
    const std::string customSize = sizeText(setup.customWidth, setup.customHeight);
    const std::string rotate = std::to_string(o.rotate);
    const std::string threshold = std::to_string(o.threshold);
    const ProfileEntry entries[] = {
        {"Size", size},
        {"CustomSize", customSize},
        {"Fit", prepare::fitText(o.fit)},
        {"Rotate", rotate},
        {"Flip", flipText(o.flipHorizontal, o.flipVertical)},
        {"Threshold", threshold},
        {"AutoThreshold", o.autoThreshold ? "1" : "0"},
        {"Dither", prepare::ditherText(o.dither)},
        {"Invert", o.invert ? "1" : "0"},
    };
    file.writeStrings(kPrepareSection, entries);
}

} // namespace dm

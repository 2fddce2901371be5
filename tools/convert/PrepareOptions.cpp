/*
 * Turns the words of the preparing options into fields of prepare::Options. A value is checked by
 * itself when its option is set, while checkPrepareOptions looks at the whole set and so belongs
 * after the last option. Bad input leaves here as UsageError, the one type main catches while it
 * reads the command line.
 */
#include "tools/convert/PrepareOptions.h"

#include "base/Error.h"
#include "base/SizeText.h"
#include "tools/convert/ConvertOptions.h"

#include <array>
#include <charconv>
#include <string>

namespace dm::tool {
namespace {

// A name added here also needs a branch in setPrepareOption, which ignores names it does not know.
constexpr std::array<std::string_view, 6> kValued = {"--size", "--fit",       "--rotate",
                                                     "--flip", "--threshold", "--dither"};

int wholeNumber(std::string_view text, std::string_view option) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be digits, with an optional minus: "12px" stops before the end and is
    // refused, as is a number too large for int. The range is not checked here, so "-5" comes back
    // as -5.
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        throw UsageError{std::string(option) + " takes a number, not '" + std::string(text) + "'"};
    return value;
}

} // namespace

bool isPrepareOption(std::string_view name) {
    return name == "--invert" || prepareOptionTakesValue(name);
}

bool prepareOptionTakesValue(std::string_view name) {
    for (const std::string_view valued : kValued)
        if (valued == name)
            return true;
    return false;
}

void setPrepareOption(prepare::Options& options, std::string_view name, std::string_view value) {
    try {
        if (name == "--invert") {
            options.invert = true;
        } else if (name == "--size") {
            const std::optional<SizeWxH> size = sizeFromText(value, kMaxPrepareSide);
            if (!size)
                throw UsageError{"--size is WIDTHxHEIGHT with sides of 1 to " +
                                 std::to_string(kMaxPrepareSide) + " pixels, not '" +
                                 std::string(value) + "'"};
            options.width = size->width;
            options.height = size->height;
        } else if (name == "--fit") {
            options.fit = prepare::fitFromText(value);
        } else if (name == "--rotate") {
            options.rotate = prepare::rotateFromText(value);
        } else if (name == "--flip") {
            // Both flags are assigned each time, so a later --flip replaces an earlier one: "h"
            // then "v" leaves only the vertical flip.
            options.flipHorizontal = value == "h" || value == "hv" || value == "vh";
            options.flipVertical = value == "v" || value == "hv" || value == "vh";
            if (!options.flipHorizontal && !options.flipVertical)
                throw UsageError{"--flip is h, v or hv, not '" + std::string(value) + "'"};
        } else if (name == "--threshold") {
            // Assigned for numbers too, so "--threshold auto" followed by "--threshold 90" ends
            // with auto off and 90 in use.
            options.autoThreshold = value == "auto";
            if (!options.autoThreshold)
                options.threshold = wholeNumber(value, name);
        } else if (name == "--dither") {
            options.dither = prepare::ditherFromText(value);
        }
    } catch (const Error& e) {
        throw UsageError{std::string(name) + ": " + e.what()};
    }
}

void checkPrepareOptions(const prepare::Options& options) {
    try {
        prepare::checkOptions(options);
    } catch (const Error& e) {
        throw UsageError{e.what()};
    }
}

} // namespace dm::tool

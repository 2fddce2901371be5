/*
 * Turns the command line into ConvertOptions in one pass from left to right, then checks what can
 * be judged only once everything is read. Each argument is sorted first; flags are handled before
 * options with a value, and the preparing, source and set options are handed to their own setters.
 * Problems found here leave as UsageError, so a caller gets either complete options, nothing for
 * help, or an exception.
 */
#include "tools/convert/ConvertOptions.h"

#include "base/Error.h"
#include "base/Text.h"
#include "tools/convert/PrepareOptions.h"

#include <string_view>

namespace dm::tool {

namespace {

// The text options and the texts they set (given as UTF-8, kept as Latin-1).
struct TextOption {
    std::string_view name;
    // A pointer to member, so one constant table serves any ConvertOptions object.
    std::string FixedConversionInput::*text;
};
// A row here is enough for the parser to accept a new text option, as both places that look for
// one go through textOption.
constexpr TextOption kTextOptions[] = {
    {"--header", &FixedConversionInput::header},
    {"--trailer", &FixedConversionInput::trailer},
    {"--prefix", &FixedConversionInput::prefix},
    {"--separator", &FixedConversionInput::valueSeparator},
    {"--ext", &FixedConversionInput::ext},
    {"--buffer", &FixedConversionInput::buffer},
    {"--delimiter", &FixedConversionInput::chunkDelimiter},
};

// The pointer leads into the given options and lives no longer than they do. Null means the name
// is no text option, which the parser also uses as a plain test.
std::string* textOption(ConvertOptions& options, std::string_view name) {
    for (const TextOption& option : kTextOptions)
        if (option.name == name)
            return &(options.input.*option.text);
    return nullptr;
}

// A count of 1 to 1024 workers, in decimal digits only.
unsigned jobCount(const std::string& value) {
    // At most four digits keeps stoul from throwing or overflowing, and signs and spaces fail the
    // digit test. Whatever fails becomes 0 and is refused by the range check: "", "-1", "12a" and
    // "2000" get the same message, while "0064" is 64.
    const bool digits = !value.empty() && value.size() <= 4 &&
                        value.find_first_not_of("0123456789") == std::string::npos;
    const unsigned count = digits ? static_cast<unsigned>(std::stoul(value)) : 0;
    if (count < 1 || count > 1024)
        throw UsageError{"--jobs is a number of pictures at once from 1 to 1024, not '" + value +
                         "'"};
    return count;
}

// Creates the preparing options on first use and returns the same ones later, so several options
// add up. Call it only for a preparing option: convertOnePicture prepares whenever they exist.
prepare::Options& preparing(ConvertOptions& options) {
    if (!options.prepare)
        options.prepare.emplace();
    return *options.prepare;
}

} // namespace

std::optional<ConvertOptions> parseConvertOptions(int argc, const char* const* argv) {
    ConvertOptions options;
    options.input.keepMemo = false;
    bool optionsEnd = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        switch (sortArgument(arg, optionsEnd, "dotmason-convert")) {
        case Argument::Operand:
            options.pictures.emplace_back(arg);
            continue;
        case Argument::OptionsEnd:
            optionsEnd = true;
            continue;
        case Argument::Help:
            // Leaves at once: later arguments are not looked at and no PICTURE is needed, but a
            // mistake before --help has already thrown.
            return std::nullopt;
        case Argument::Option:
            break;
        }
        if (arg == "--no-lf") {
            options.input.addLineEnds = false;
            continue;
        }
        if (arg == "--invert") {
            setPrepareOption(preparing(options), arg, "");
            continue;
        }
        if (sourceOptionIsFlag(arg)) {
            setSourceOption(options.source, arg, "");
            continue;
        }
        if (setOptionIsFlag(arg)) {
            setSetOption(options.sets, arg, "");
            continue;
        }
        // Tells readOption which names take a value. The chain below tests the same names, so a
        // new option with a value belongs in both.
        const NamedOption option = readOption(argc, argv, i, [&](std::string_view name) {
            return name == "--layout" || name == "--jobs" || textOption(options, name) ||
                   prepareOptionTakesValue(name) || sourceOptionTakesValue(name) ||
                   setOptionTakesValue(name);
        });
        const std::string_view name = option.name;
        const std::string value = option.value.value_or("");
        if (name == "--jobs") {
            options.jobs = jobCount(value);
        } else if (name == "--layout") {
            if (value == "vertical")
                options.layout = Layout::Vertical;
            else if (value == "horizontal")
                options.layout = Layout::Horizontal;
            else
                throw UsageError{"--layout is vertical or horizontal, not '" + value + "'"};
        } else if (std::string* text = textOption(options, name)) {
            *text = utf8ToLatin1(value);
        } else if (prepareOptionTakesValue(name)) {
            setPrepareOption(preparing(options), name, value);
        } else if (sourceOptionTakesValue(name)) {
            setSourceOption(options.source, name, value);
        } else if (setOptionTakesValue(name)) {
            setSetOption(options.sets, name, value);
        } else {
            // Quotes the argument as typed, not just the name split from it.
            throw UsageError{"unknown option " + std::string(arg)};
        }
    }
    if (options.pictures.empty())
        throw UsageError{"no PICTURE given"};
    // Waits for the end of the loop so that the order of the options does not matter.
    if (options.prepare)
        checkPrepareOptions(*options.prepare);
    // Runs for the default extension too, and turns the Error into a UsageError in UTF-8.
    try {
        checkListingExtension(options.input.ext);
    } catch (const Error& e) {
        throw UsageError{latin1ToUtf8(e.what())};
    }
    return options;
}

} // namespace dm::tool

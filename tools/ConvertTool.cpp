// dotmason-convert: converts one picture the way the window's conversion
// buttons do, for build scripts and batch work.

#include "base/Error.h"
#include "base/Text.h"
#include "base/Version.h"
#include "convert/Conversion.h"
#include "picture/Bmp.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>
#include <string>
#include <string_view>

namespace {

constexpr const char* kUsage =
    "usage: dotmason-convert [--layout vertical|horizontal] [--header TEXT] [--trailer TEXT]\n"
    "                        [--prefix TEXT] [--separator TEXT] [--ext TEXT] [--no-lf]\n"
    "                        [--buffer TEXT] [--delimiter TEXT] PICTURE\n"
    "       dotmason-convert --help | --version\n";

// parse() fills this from the arguments. The picture stays empty until a PICTURE is met, which is
// how a second or a missing one is noticed.
struct Options {
    dm::Layout layout = dm::Layout::Vertical;
    dm::FixedConversionInput input;
    std::optional<std::string> picture;
};

// Carries the bare problem out of parse(); main() adds the program name and the usage and returns
// 2.
struct UsageError {
    std::string problem;
};

// The text options and the texts they set (given as UTF-8, kept as Latin-1).
struct TextOption {
    std::string_view name;
    // A pointer to member, so a table row can name the field to set without being tied to one
    // particular input.
    std::string dm::FixedConversionInput::*text;
};
constexpr TextOption kTextOptions[] = {
    {"--header", &dm::FixedConversionInput::header},
    {"--trailer", &dm::FixedConversionInput::trailer},
    {"--prefix", &dm::FixedConversionInput::prefix},
    {"--separator", &dm::FixedConversionInput::valueSeparator},
    {"--ext", &dm::FixedConversionInput::ext},
    {"--buffer", &dm::FixedConversionInput::buffer},
    {"--delimiter", &dm::FixedConversionInput::chunkDelimiter},
};

// Gives a pointer into options.input, so writing through it sets the option; null means the name
// is no text option. parse() uses it both to learn whether a name takes a value and to store that
// value.
std::string* textOption(Options& options, std::string_view name) {
    for (const TextOption& option : kTextOptions)
        if (option.name == name)
            return &(options.input.*option.text);
    return nullptr;
}

// Returns nothing when --help was asked for.
std::optional<Options> parse(int argc, char** argv) {
    Options options;
    options.input.keepMemo = false;
    bool optionsEnd = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Only two dashes make an option here: "-x" is taken as the PICTURE, and after "--" so is
        // "--x".
        if (optionsEnd || arg.size() < 2 || arg.substr(0, 2) != "--") {
            if (options.picture)
                throw UsageError{"only one PICTURE may be given"};
            options.picture = std::string(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnd = true;
            continue;
        }
        // Arguments are handled from left to right, so "--bogus --help" reports the unknown option
        // while "--help --bogus" prints the usage.
        if (arg == "--help")
            return std::nullopt;
        if (arg == "--version") {
            std::printf("dotmason-convert %s\n", dm::kVersion);
            std::exit(0);
        }
        if (arg == "--no-lf") {
            options.input.addLineEnds = false;
            continue;
        }
        // Splits at the first "=": "--header=a=b" gives the name "--header" and the value "a=b".
        // Without one, find gives npos and substr keeps the whole argument.
        const auto equals = arg.find('=');
        const std::string_view name = arg.substr(0, equals);
        std::string value;
        if (equals != std::string_view::npos) {
            value = arg.substr(equals + 1);
        } else if (name == "--layout" || textOption(options, name)) {
            if (i + 1 == argc)
                throw UsageError{"option " + std::string(name) + " needs a value"};
            // Takes the next argument whatever it looks like, so "--header --no-lf" sets the
            // header to "--no-lf". The increment keeps the loop from reading it again.
            value = argv[++i];
        }
        if (name == "--layout") {
            if (value == "vertical")
                options.layout = dm::Layout::Vertical;
            else if (value == "horizontal")
                options.layout = dm::Layout::Horizontal;
            else
                throw UsageError{"--layout is vertical or horizontal, not '" + value + "'"};
        } else if (std::string* text = textOption(options, name)) {
            *text = dm::utf8ToLatin1(value);
        } else {
            // "--no-lf=x" ends here too, since only the exact word was matched above.
            throw UsageError{"unknown option " + std::string(arg)};
        }
    }
    if (!options.picture)
        throw UsageError{"no PICTURE given"};
    return options;
}

} // namespace

int main(int argc, char** argv) {
    std::optional<Options> options;
    try {
        options = parse(argc, argv);
    } catch (const UsageError& e) {
        std::fprintf(stderr, "dotmason-convert: %s\n%s", e.problem.c_str(), kUsage);
        return 2;
    }
    // Usage that was asked for goes to stdout with status 0; after a mistake it goes to stderr
    // with status 2.
    if (!options) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    try {
        const dm::Image picture = dm::readBmpFile(*options->picture);
        dm::ConversionState state;
        const dm::ConversionOutcome outcome =
            dm::convertPicture(options->layout, picture, *options->picture, options->input, state);
        std::printf("%s\n", outcome.sizeText.c_str());
        return 0;
    } catch (const dm::Error& e) {
        // The text of a dm::Error is converted from Latin-1 for output, while that of other
        // exceptions is printed without conversion.
        std::fprintf(stderr, "%s\n", dm::latin1ToUtf8(dm::errorBoxText(e.what())).c_str());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", dm::errorBoxText(e.what()).c_str());
    }
    // Both handlers above fall through to here, so a failed conversion gives 1, distinct from the
    // 2 of a bad command line.
    return 1;
}

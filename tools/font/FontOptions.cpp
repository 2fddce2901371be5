/*
 * Reads the font tool's command line into a FontOptions. The loop in parseFontOptions checks each
 * value by itself and stores it; the tests after the loop judge combinations, so options may come
 * in any order. Local flags remember which options were given where the stored value cannot tell.
 * Unusable input leaves as a UsageError, and a request for help as an empty result.
 */
#include "tools/font/FontOptions.h"

#include "base/SizeText.h"
#include "convert/CSource.h"
#include "picture/PictureDecoder.h"

#include <string_view>

namespace dm::tool {

const char* const kFontUsage =
    "usage: dotmason-font FONT [--face N] [--px N | --pt N [--dpi D]]\n"
    "                     [--antialias [--coverage N]] [--chars SET | --chars-from FILE]\n"
    "                     [--missing skip|notdef] [--table gfx|fixed] [--cell WxH]\n"
    "                     [--c-format hmsb|hlsb|vpages|vpages-msb]\n"
    "                     [--c-array NAME|auto] [--out FILE.h] [--sheet FILE.png|.bmp]\n"
    "                     [--sample TEXT --sample-out FILE.png|.bmp]\n"
    "       dotmason-font --list-families\n"
    "       dotmason-font --help | --version\n"
    "FONT is a font file (TrueType, OpenType, BDF, PCF, .pcf.gz, .otb) or an installed\n"
    "family and style (\"DejaVu Sans Mono:bold\"). SET is ranges and characters, comma\n"
    "separated, in decimal, 0x hex or U+XXXX (default 32-126).\n";

namespace {

// This list decides both which names are accepted and which take a value. A name added here also
// needs a branch in parseFontOptions: the chain there has no final else, so without one the option
// would be accepted and its value dropped.
constexpr std::string_view kValued[] = {"--face",     "--px",    "--pt",         "--dpi",
                                        "--coverage", "--chars", "--chars-from", "--missing",
                                        "--table",    "--cell",  "--c-format",   "--c-array",
                                        "--out",      "--sheet", "--sample",     "--sample-out"};

bool takesValue(std::string_view name) {
    for (std::string_view v : kValued)
        if (v == name)
            return true;
    return false;
}

// Takes plain digits only, so a sign, a space or an empty text is refused, while leading zeros
// pass. At most nine digits are read, and 999999999 still fits a 32-bit int, so n cannot overflow.
// For "12a" n grows to 1 and 12, then ok turns false for good and the text is refused, whatever
// the range.
int number(std::string_view name, std::string_view value, int low, int high) {
    int n = 0;
    bool ok = !value.empty() && value.size() <= 9;
    for (char c : value) {
        ok = ok && c >= '0' && c <= '9';
        n = ok ? n * 10 + (c - '0') : n;
    }
    if (!ok || n < low || n > high)
        throw UsageError{std::string(name) + " takes a whole number from " + std::to_string(low) +
                         " to " + std::to_string(high) + ", not '" + std::string(value) + "'"};
    return n;
}

} // namespace

std::optional<FontOptions> parseFontOptions(int argc, const char* const* argv) {
    FontOptions o;
    std::vector<std::string> fonts;
    // These tell a given option from a default that has the same value. For example, --c-array
    // auto stores what arrayName holds anyway, yet without --out it has to be refused. Options
    // kept in a std::optional, such as --chars-from, need no flag.
    bool optionsEnd = false, px = false, pt = false, dpi = false, chars = false, coverage = false,
         cell = false, format = false, array = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        switch (sortArgument(arg, optionsEnd, "dotmason-font")) {
        case Argument::Operand:
            fonts.emplace_back(arg);
            continue;
        case Argument::OptionsEnd:
            optionsEnd = true;
            continue;
        case Argument::Help:
            // Ends the reading at once: arguments after the request are not looked at, but a bad
            // one before it has already thrown.
            return std::nullopt;
        case Argument::Option:
            // Leaves only the switch; the other cases go on to the next argument or return, so
            // just options reach the code below.
            break;
        }
        if (arg == "--antialias") {
            o.choice.rendering.antialias = true;
            continue;
        }
        if (arg == "--list-families") {
            o.listFamilies = true;
            continue;
        }
        const NamedOption option = readOption(argc, argv, i, takesValue);
        const std::string_view name = option.name;
        // Has to come before the value is read: option.value is used without a test, relying on
        // readOption to fill it for the names in kValued.
        if (!takesValue(name))
            throw UsageError{"unknown option " + std::string(arg)};
        const std::string& value = *option.value;
        if (name == "--face") {
            o.face = number(name, value, 0, 65535);
        } else if (name == "--px") {
            // Unit and value are one setting shared with --pt, so the later of the two overwrites
            // the earlier. The px and pt flags let the mix be refused after the loop; --px given
            // twice just keeps the last value.
            o.choice.size.unit = font::FontSize::Unit::Pixels;
            o.choice.size.value = number(name, value, font::kMinPixels, font::kMaxPixels);
            px = true;
        } else if (name == "--pt") {
            o.choice.size.unit = font::FontSize::Unit::Points;
            o.choice.size.value = number(name, value, 1, 1000);
            pt = true;
        } else if (name == "--dpi") {
            o.choice.size.dpi = number(name, value, 1, 2400);
            dpi = true;
        } else if (name == "--coverage") {
            o.choice.rendering.coverage = number(name, value, 0, 255);
            coverage = true;
        } else if (name == "--chars") {
            try {
                // The error is turned into a UsageError because main has no other handler around
                // the parser. It also makes the tool print the usage and exit with 2, not 1.
                o.choice.chars = font::parseCharSet(value);
            } catch (const Error& e) {
                throw UsageError{std::string("--chars: ") + e.what()};
            }
            chars = true;
        } else if (name == "--chars-from") {
            o.charsFrom = value;
        } else if (name == "--missing") {
            o.choice.missing = chosenWord(font::kMissingChoices, name, value);
        } else if (name == "--table") {
            o.choice.kind = chosenWord(font::kTableKinds, name, value);
        } else if (name == "--cell") {
            const std::optional<SizeWxH> size = sizeFromText(value, 255);
            if (!size)
                throw UsageError{"--cell is WIDTHxHEIGHT with sides of 1 to 255, not '" + value +
                                 "'"};
            o.choice.cell = font::CellSize{size->width, size->height};
            cell = true;
        } else if (name == "--c-format") {
            o.choice.format = chosenWord(kByteFormats, name, value);
            format = true;
        } else if (name == "--c-array") {
            // "auto" is not checked as a C name: it stays as a word until the font is open and run
            // can make the real name.
            if (value != "auto") {
                try {
                    checkArrayName(value);
                } catch (const Error& e) {
                    throw UsageError{std::string("--c-array: ") + e.what()};
                }
            }
            o.arrayName = value;
            array = true;
        } else if (name == "--out") {
            o.out = value;
        } else if (name == "--sheet") {
            o.sheet = value;
        } else if (name == "--sample") {
            o.sample = value;
        } else if (name == "--sample-out") {
            o.sampleOut = value;
        }
    }
    // Returns before the tests of combinations, so other options beside --list-families are
    // ignored, though their values were checked in the loop.
    if (o.listFamilies) {
        if (!fonts.empty())
            throw UsageError{"--list-families takes no FONT"};
        return o;
    }
    if (fonts.empty())
        throw UsageError{"no FONT given"};
    if (fonts.size() > 1)
        throw UsageError{"one FONT at a time, not " + std::to_string(fonts.size())};
    o.font = fonts.front();
    // Lets openFont tell a wished size from the default one when it looks for a family.
    o.choice.size.given = px || pt;
    if (px && pt)
        throw UsageError{"--px and --pt both set the size: give one"};
    // Refuses --dpi both beside --px and with no size at all, as only a size in points depends on
    // it.
    if (dpi && !pt)
        throw UsageError{"--dpi goes with --pt"};
    if (coverage && !o.choice.rendering.antialias)
        throw UsageError{"--coverage goes with --antialias"};
    if (chars && o.charsFrom)
        throw UsageError{"--chars and --chars-from both set the characters: give one"};
    if (format && o.choice.kind != font::TableKind::Fixed)
        throw UsageError{"--c-format goes with --table fixed"};
    // A cell is of use for fixed tables and for the sheet, so --table gfx --cell 8x16 passes when
    // --sheet is given too.
    if (cell && o.choice.kind != font::TableKind::Fixed && !o.sheet)
        throw UsageError{"--cell goes with --table fixed or --sheet"};
    // The file name alone decides. A name of no known format gives an empty kind, which differs
    // from both Png and Bmp and so is refused like any other format; an option that was not given
    // is passed over.
    for (const std::optional<std::string>* picture : {&o.sheet, &o.sampleOut}) {
        const auto kind = picture->has_value() ? pictureFormatOfName(**picture) : std::nullopt;
        if (picture->has_value() && kind != PictureFormat::Png && kind != PictureFormat::Bmp)
            throw UsageError{"'" + **picture + "' is to be a .png or .bmp picture"};
    }
    // Throws when exactly one of the two is there.
    if (o.sample.has_value() != o.sampleOut.has_value())
        throw UsageError{"--sample and --sample-out go together"};
    if (array && !o.out)
        throw UsageError{"--c-array names the table of --out FILE.h"};
    // Testing sampleOut is enough for the sample, since the pair was checked above.
    if (!o.out && !o.sheet && !o.sampleOut)
        throw UsageError{"nothing to write: give --out FILE.h, --sheet or --sample-out"};
    return o;
}

} // namespace dm::tool

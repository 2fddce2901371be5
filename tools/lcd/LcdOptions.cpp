/*
 * Holds the LCD tool's usage and help texts and reads its command line into an LcdToolOptions.
 * parseLcdToolOptions goes through the arguments once, finds each option's name first and fetches
 * its value only in the branch that wants one, either from behind "=" or from the next argument.
 * Small helpers check numbers, sizes and frame texts, and throw LcdUsageError with a message for
 * the user. The line speed of a DEVICE and the time per character are settled after the loop, when
 * the order of the arguments no longer matters.
 */
#include "tools/lcd/LcdOptions.h"

#include "base/SizeText.h"
#include "base/Text.h"

#include <charconv>
#include <string_view>

namespace dm {

const char* const lcdToolUsage =
    "usage: dotmason-lcd [--size WxH] [--start TEXT] [--delim TEXT] [--eeprom BYTES]\n"
    "                    [--eeprom-file FILE] [--layout vertical|horizontal] [--rx-buffer N]\n"
    "                    [--baud N] [--png FILE] [--no-window] [--quiet] [--strict] [DEVICE]\n"
    "       dotmason-lcd --help | --version\n";

// The defaults told here are plain text, tied to nothing: a change to the 19200 in
// parseLcdToolOptions, or to the values ParserSetup and LinePacing start with, has to be repeated
// here by hand.
const char* const lcdToolHelp =
    "Plays the LCD controller at the other end of Dotmason's serial line: it reads\n"
    "the frames the program sends (LCD write, EEPROM write, EEPROM to LCD), carries\n"
    "them out on a display and an EEPROM of its own, prints one line per frame and a\n"
    "warning for every fault it sees, and shows the display in a window.\n"
    "\n"
    "Without DEVICE it makes a pseudo-terminal and prints \"Listening on /dev/pts/N\":\n"
    "type that path as the port in the program's port set-up. With DEVICE (for\n"
    "example /dev/ttyUSB0) it listens on that serial device instead.\n"
    "\n"
    "  --size WxH           display size in pixels (default 128x64)\n"
    "  --start TEXT         start text of a frame (default \"@\")\n"
    "  --delim TEXT         delimiter after the fields and between data chunks\n"
    "                       (default \"]\")\n"
    "  --eeprom BYTES       EEPROM size in bytes (default 32768)\n"
    "  --eeprom-file FILE   keep the EEPROM in FILE, created if missing, so that it\n"
    "                       survives restarts (default: in memory only)\n"
    "  --layout vertical|horizontal\n"
    "                       byte layout of the data; by default horizontal when\n"
    "                       delimiters occur inside the data, else vertical\n"
    "  --rx-buffer N        receive buffer in characters (default 64); XOFF is sent\n"
    "                       when it is three quarters full, XON at a quarter\n"
    "  --baud N             take characters no faster than N baud 8N1 allow; with\n"
    "                       DEVICE also the line speed (default: as fast as they\n"
    "                       come; 19200 baud on a DEVICE)\n"
    "  --png FILE           write the display to FILE (PNG, one pixel per pixel, on\n"
    "                       pixels black) at the start and after each frame\n"
    "  --no-window          no window; only the printed report\n"
    "  --quiet              print only warnings and the summary\n"
    "  --strict             exit with status 1 when any warning was printed\n"
    "  --help               show this help and exit\n"
    "  --version            show the version and exit\n"
    "\n"
    "It runs until interrupted (Ctrl+C, SIGTERM) or its window is closed, then prints\n"
    "a summary. Exit status: 0, 1 with --strict after a warning or on a failing line\n"
    "or EEPROM file, 2 for a command line it cannot use.\n";

namespace {

// from_chars stops at the first character that is no digit, so the end has to be compared too:
// "64k" gives 64 with end at the "k" and is refused. An empty text, a leading space or "+", and a
// number too large for long long are refused as well.
long long number(std::string_view option, std::string_view text, long long low, long long high) {
    long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < low || value > high)
        throw LcdUsageError{std::string(option) + " takes a whole number from " +
                            std::to_string(low) + " to " + std::to_string(high) + ", not '" +
                            std::string(text) + "'"};
    return value;
}

LcdSize sizeOf(std::string_view text) {
    // Serves as both the limit and the number in the message, so the two stay the same.
    constexpr std::int32_t maxSide = 4096;
    const std::optional<SizeWxH> size = sizeFromText(text, maxSide);
    if (!size)
        throw LcdUsageError{"--size takes WIDTHxHEIGHT with sides of 1 to " +
                            std::to_string(maxSide) + ", such as 128x64, not '" +
                            std::string(text) + "'"};
    return {size->width, size->height};
}

// Both texts of a frame pass through here, as they are compared with bytes from the line. A "§"
// typed in a UTF-8 terminal is two bytes, but one in Latin-1.
std::string frameText(std::string_view option, std::string_view text) {
    if (text.empty())
        throw LcdUsageError{std::string(option) + " needs a text of at least one character"};
    // The program sends its texts as Latin-1 bytes.
    return utf8ToLatin1(text);
}

} // namespace

LcdToolOptions parseLcdToolOptions(int argc, char** argv) {
    LcdToolOptions options;
    // Whether --baud was given cannot be seen from the stored number, and the default depends on a
    // DEVICE that may come before or after it.
    bool baudGiven = false;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        // Returns at once, without the steps after the loop, so pacing and characterSeconds are
        // not settled in this result. An unusable argument before --help still throws, and
        // "--help=x" does not match here and ends as an unknown option.
        if (arg == "--help" || arg == "--version") {
            (arg == "--help" ? options.help : options.version) = true;
            return options;
        }
        // Whatever lacks the two dashes is the DEVICE, even "-h". There is no marker for the end
        // of options: a bare "--" ends as an unknown option.
        if (!arg.starts_with("--")) {
            if (!options.device.empty())
                throw LcdUsageError{"only one DEVICE may be given"};
            options.device = std::string(arg);
            continue;
        }
        std::string_view name = arg;
        std::optional<std::string_view> inlineValue;
        // Splits at the first "=", so "--delim==" sets the delimiter to "=". With "--png=" the
        // value is present but empty, and the next argument is not taken in its place.
        if (const auto eq = arg.find('='); eq != std::string_view::npos) {
            name = arg.substr(0, eq);
            inlineValue = arg.substr(eq + 1);
        }
        // Refuses a joined value, so "--quiet=1" is an error and not a silent yes.
        auto flag = [&](bool& target) {
            if (inlineValue)
                throw LcdUsageError{"option " + std::string(name) + " takes no value"};
            target = true;
        };
        if (name == "--no-window") {
            // The field has the opposite sense of the option, so flag() sets a throwaway here and
            // is called just to refuse a joined value.
            bool noWindow = false;
            flag(noWindow);
            options.window = false;
            continue;
        }
        if (name == "--quiet") {
            flag(options.quiet);
            continue;
        }
        if (name == "--strict") {
            flag(options.strict);
            continue;
        }
        // Moves i past the argument it takes, so a branch may call it no more than once. Whatever
        // comes next is the value, even if it looks like an option: "--start --quiet" makes the
        // start text "--quiet". Since only branches of known options call it, an unknown name is
        // reported as such and not as lacking a value.
        auto value = [&]() -> std::string_view {
            if (inlineValue)
                return *inlineValue;
            if (i + 1 >= argc)
                throw LcdUsageError{"option " + std::string(name) + " needs a value"};
            return argv[++i];
        };
        if (name == "--size") {
            options.setup.lcd = sizeOf(value());
        } else if (name == "--start") {
            options.setup.start = frameText(name, value());
        } else if (name == "--delim") {
            options.setup.delim = frameText(name, value());
        } else if (name == "--eeprom") {
            // The upper limit is 16777216 bytes.
            options.setup.eepromSize =
                static_cast<std::size_t>(number(name, value(), 1, 16 * 1024 * 1024));
        } else if (name == "--eeprom-file") {
            options.eepromFile = std::string(value());
            // Empty means "in memory only" in this field, so an empty name has to be refused or
            // the option would be lost without a word.
            if (options.eepromFile.empty())
                throw LcdUsageError{"--eeprom-file needs a file name"};
        } else if (name == "--layout") {
            const std::string_view layout = value();
            if (layout == "vertical")
                options.setup.layout = Layout::Vertical;
            else if (layout == "horizontal")
                options.setup.layout = Layout::Horizontal;
            else
                throw LcdUsageError{"--layout is vertical or horizontal, not '" +
                                    std::string(layout) + "'"};
        } else if (name == "--rx-buffer") {
            // At the smallest size, 4, the marks the help text tells of, three quarters and one
            // quarter, are 3 characters and 1.
            options.pacing.rxBuffer = static_cast<std::size_t>(number(name, value(), 4, 65536));
        } else if (name == "--baud") {
            options.pacing.baud = static_cast<int>(number(name, value(), 50, 4000000));
            baudGiven = true;
        } else if (name == "--png") {
            options.png = std::string(value());
            // An empty png field stands for no picture, so an empty name is refused here too.
            if (options.png.empty())
                throw LcdUsageError{"--png needs a file name"};
        } else {
            throw LcdUsageError{"unknown option " + std::string(name)};
        }
    }
    // A real serial device needs some line speed. Without a DEVICE the baud value LinePacing
    // starts with is kept.
    if (!options.device.empty() && !baudGiven)
        options.pacing.baud = 19200;
    // Has to follow the line above, or a DEVICE without --baud would get the time for the wrong
    // speed. A character in 8N1 is 10 bits on the line, so at 19200 baud it takes about 0.52 ms.
    options.setup.characterSeconds = characterSeconds(options.pacing.baud);
    return options;
}

} // namespace dm

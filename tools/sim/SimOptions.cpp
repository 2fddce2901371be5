/*
 * Turns the simulator's command line into a SimToolOptions and holds the usage and help texts. The
 * arguments are read once from left to right over the defaults; a repeated option replaces its
 * earlier value, except --dump, which adds to a list. Numbers pass through number(), which checks
 * both form and range. Whatever cannot be used is thrown as SimUsageError, so the caller gets a
 * full set of options or none.
 */
#include "tools/sim/SimOptions.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace dm {

const char* const simToolUsage =
    "Usage: dotmason-sim [--firmware FILE.elf] [--no-window] [--png FILE] [--eeprom-file FILE]\n"
    "                    [--realtime] [--xoff-lag N] [--baud N] [--seconds S]\n"
    "                    [--uart-out FILE] [--dump NAME]...\n";

const char* const simToolHelp =
    "Runs the controller firmware on a simulated ATmega328P at 16 MHz, with a KS0108\n"
    "128x64 display and a 24LC256 EEPROM, behind a pseudo-terminal. Open the printed\n"
    "path in Dotmason's port set-up and send as to a board.\n"
    "\n"
    "  --firmware FILE.elf  the firmware to run (default: the reference firmware)\n"
    "  --no-window          show no window (for scripts and tests)\n"
    "  --png FILE           write the display to FILE after each change the firmware counts\n"
    "  --eeprom-file FILE   keep the EEPROM's 32768 bytes in FILE across runs\n"
    "  --realtime           pace the simulation to the wall clock (true baud timing)\n"
    "  --xoff-lag N         characters still delivered after an XOFF (default 16)\n"
    "  --baud N             the line's rate; must match the firmware's (default 19200)\n"
    "  --seconds S          stop after S simulated seconds\n"
    "  --uart-out FILE      write every character the firmware sends to FILE at the end\n"
    "  --dump NAME          print the bytes of the firmware's variable NAME at the end\n"
    "                       (or of ADDRESS:COUNT bytes of RAM, 0x100:16)\n"
    "  --help, --version\n"
    "\n"
    "SIGINT or SIGTERM ends the run with a summary. A firmware fault stops it with the\n"
    "program counter and the reason (exit 3); a missing or foreign ELF file exits 2.\n";

namespace {

// Takes a decimal number that fills the whole text and lies from least to most, both included.
// "16" passes; "16x" and "0x10" fail because reading stops at the x, and an empty text fails
// because end never moves.
long number(const char* option, const char* text, long least, long most) {
    char* end = nullptr;
    // strtol() sets errno on overflow but does not clear it on success, so a value left from an
    // earlier call would reject a good number.
    errno = 0;
    const long value = std::strtol(text, &end, 10);
    if (errno || end == text || *end || value < least || value > most)
        throw SimUsageError{std::string(option) + ": \"" + text + "\" is not a number from " +
                            std::to_string(least) + " to " + std::to_string(most)};
    return value;
}

} // namespace

// The ranges given to number() keep the casts to int within bounds. --seconds starts at 1 because
// 0 in the options means running until stopped.
SimToolOptions parseSimToolOptions(int argc, char** argv) {
    SimToolOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Takes the next argument and moves the loop past it, so an option must call this exactly
        // once. The argument is taken as it stands, even if it begins with dashes.
        auto value = [&]() -> const char* {
            if (i + 1 >= argc)
                throw SimUsageError{arg + " needs a value"};
            return argv[++i];
        };
        // Options are compared whole, with the value as a separate argument: "--baud 9600" is
        // read, "--baud=9600" is an unknown option.
        if (arg == "--no-window")
            options.window = false;
        else if (arg == "--realtime")
            options.realtime = true;
        else if (arg == "--firmware")
            options.firmware = value();
        else if (arg == "--png")
            options.png = value();
        else if (arg == "--eeprom-file")
            options.eepromFile = value();
        else if (arg == "--uart-out")
            options.uartOut = value();
        else if (arg == "--dump")
            options.dumps.emplace_back(value());
        else if (arg == "--xoff-lag")
            options.xoffLag = static_cast<int>(number("--xoff-lag", value(), 0, 4096));
        else if (arg == "--baud")
            options.baud = static_cast<int>(number("--baud", value(), 50, 1000000));
        else if (arg == "--seconds")
            options.seconds = static_cast<double>(number("--seconds", value(), 1, 86400));
        else if (arg == "--help" || arg == "-h")
            options.help = true;
        else if (arg == "--version")
            options.version = true;
        else
            throw SimUsageError{"unknown option " + arg};
    }
    // --help and --version only set flags, so a bad argument after them still throws.
    return options;
}

} // namespace dm

#pragma once

#include "receiver/FrameParser.h"
#include "receiver/LineLoop.h"

#include <optional>
#include <string>

namespace dm {

struct LcdToolOptions {
    ParserSetup setup;
    LinePacing pacing;
    std::string eepromFile; // empty: the EEPROM is kept in memory
    std::string png;        // empty: no picture written
    std::string device;     // empty: a pseudo-terminal of its own
    bool window = true;
    bool quiet = false;
    bool strict = false;
};

// A command line that cannot be used; exits with status 2.
struct LcdUsageError {
    std::string problem;
};

extern const char* const lcdToolUsage;
extern const char* const lcdToolHelp;

// The options of the command line, or nothing when --help was asked for.
std::optional<LcdToolOptions> parseLcdToolOptions(int argc, char** argv);

} // namespace dm

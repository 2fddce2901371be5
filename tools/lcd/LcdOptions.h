#pragma once

#include "receiver/FrameParser.h"
#include "receiver/LineLoop.h"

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
    bool help = false;    // --help: show the help and exit
    bool version = false; // --version: show the version and exit
};

// A command line that cannot be used; exits with status 2.
struct LcdUsageError {
    std::string problem;
};

extern const char* const lcdToolUsage;
extern const char* const lcdToolHelp;

// The options of the command line.
LcdToolOptions parseLcdToolOptions(int argc, char** argv);

} // namespace dm

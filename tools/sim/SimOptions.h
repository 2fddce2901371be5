#pragma once

#include <string>
#include <vector>

namespace dm {

struct SimToolOptions {
    std::string firmware;           // empty: the reference firmware beside the program
    std::string eepromFile;         // empty: the EEPROM is kept in memory
    std::string png;                // empty: no picture written
    std::string uartOut;            // empty: what the firmware sends is not kept
    std::vector<std::string> dumps; // variables printed at the end
    int baud = 19200;
    int xoffLag = 16;
    double seconds = 0; // simulated seconds to run (0: until stopped)
    bool realtime = false;
    bool window = true;
    bool help = false;
    bool version = false;
};

// A command line that cannot be used; exits with status 2.
struct SimUsageError {
    std::string problem;
};

extern const char* const simToolUsage;
extern const char* const simToolHelp;

SimToolOptions parseSimToolOptions(int argc, char** argv);

} // namespace dm

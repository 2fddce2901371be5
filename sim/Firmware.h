#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace dm::sim {

// A variable of the firmware, where its symbol puts it in the chip's RAM.
struct Variable {
    std::uint16_t address = 0;
    std::uint16_t size = 0;
};

// What the simulator needs to know of an ELF file before it runs it: that it
// is a program for the ATmega328P, where its code ends, where its variables
// end (the stack must stay above) and where each global lives.
struct Firmware {
    std::string path;
    std::uint32_t codeEnd = 0; // bytes of flash the program fills
    std::uint16_t dataEnd = 0; // first RAM address past the variables
    std::map<std::string, Variable> variables;

    std::optional<Variable> variable(const std::string& name) const;
};

// Reads and checks the ELF file; throws dm::Error naming the file and the
// fault when it is missing, not an ELF, or built for another chip.
Firmware readFirmware(const std::string& path);

} // namespace dm::sim

#pragma once

#include "sim/Eeprom24.h"
#include "sim/Firmware.h"
#include "sim/Ks0108.h"
#include "sim/Line.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct avr_t;

namespace dm::sim {

struct BoardSetup {
    int lineDescriptor = -1; // the pseudo-terminal's controlling end
    int baud = 19200;
    int xoffLag = 16;
    std::string eepromFile;
};

// Why a run stopped before it was asked to.
struct Fault {
    std::uint32_t pc = 0; // in bytes
    std::string reason;
};

// An ATmega328P at 16 MHz running a firmware, with the line on its UART,
// the EEPROM on its TWI pins and the display on its ports (the wiring of
// firmware/pins.h). Runs on simavr's core; the parts are ours.
class Board {
public:
    static constexpr std::uint32_t frequency = 16000000;

    Board(const Firmware& firmware, BoardSetup setup);
    ~Board();
    Board(const Board&) = delete;
    Board& operator=(const Board&) = delete;

    // Runs about this many cycles. Returns false once the firmware has
    // ended (interrupts off and asleep) or faulted.
    bool run(std::uint64_t cycles);

    std::uint64_t cycle() const;
    // Whether the firmware has switched its UART's receiver on.
    bool receiving() const;
    // Whether the core sleeps, waiting for an interrupt.
    bool sleeping() const;
    double seconds() const { return static_cast<double>(cycle()) / frequency; }
    const std::optional<Fault>& fault() const { return fault_; }
    bool ended() const { return ended_; }

    // A global's value (little-endian, up to 4 bytes) or bytes, read from RAM.
    std::optional<std::uint32_t> value(const std::string& name) const;
    std::vector<std::uint8_t> bytes(std::uint16_t address, std::uint16_t count) const;

    const Firmware& firmware() const { return firmware_; }
    Ks0108& display() { return display_; }
    const Ks0108& display() const { return display_; }
    const Eeprom24& eeprom() const { return eeprom_; }
    const Line& line() const { return *line_; }
    const std::vector<std::uint8_t>& uartOutput() const { return uartOutput_; }

    struct Hooks; // the callbacks simavr calls, with access to the parts

private:
    void check();
    void portsChanged();
    void setFault(std::string reason);

    Firmware firmware_;
    BoardSetup setup_;
    avr_t* avr_ = nullptr;
    Ks0108 display_;
    Eeprom24 eeprom_;
    std::unique_ptr<UartReceiver> uart_;
    void* simavrUart_ = nullptr;
    std::unique_ptr<Line> line_;
    std::vector<std::uint8_t> uartOutput_;
    std::optional<Fault> fault_;
    bool ended_ = false;
    bool started_ = false;
    int stackLow_ = 0; // instructions the stack pointer has stood in the variables
    bool inPorts_ = false;
    bool addressSent_ = false; // the last TWI event was an address for writing
    void (*twiWrite_)(avr_t*, std::uint16_t, std::uint8_t,
                      void*) = nullptr; // simavr's TWCR handler
    void* twiWriteParam_ = nullptr;
    std::uint64_t cyclesPerCharacter_ = 0;
};

} // namespace dm::sim

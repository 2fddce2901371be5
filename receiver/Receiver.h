#pragma once

#include "receiver/Eeprom.h"
#include "receiver/FrameParser.h"
#include "receiver/Lcd.h"

#include <cstdint>
#include <string>

namespace dm {

// Where the receiver's report goes: one line per frame, then its notes and
// warnings, each as a line of its own.
class ReceiverReport {
public:
    enum class Kind { Frame, Note, Warning };
    virtual ~ReceiverReport() = default;
    virtual void line(Kind kind, const std::string& text) = 0;
    // A frame has been carried out and the LCD shows its result; its lines
    // follow.
    virtual void frameDone() {}
};

struct ReceiverCounts {
    std::uint64_t lcdWrites = 0;
    std::uint64_t eepromWrites = 0;
    std::uint64_t eepromToLcd = 0;
    std::uint64_t warnings = 0;
    std::uint64_t characters = 0;
};

// The reference controller: it parses what arrives, carries out each frame
// on its LCD and EEPROM, and reports every frame and every fault it sees.
class Receiver : private FrameSink {
public:
    // The EEPROM is kept in the file when one is named (see Eeprom).
    Receiver(const ParserSetup& setup, const std::string& eepromFile, ReceiverReport& report);

    FrameParser& parser() { return parser_; }
    const Lcd& lcd() const { return lcd_; }
    const Eeprom& eeprom() const { return eeprom_; }

    ReceiverCounts counts() const;
    // "3 frames (LCD write 2, EEPROM write 1, EEPROM to LCD 0), 2100 characters, 1 warning"
    std::string summary() const;

private:
    void frame(Frame& frame) override;
    void warning(const std::string& text) override;
    void lcdWrite(Frame& frame);
    void eepromWrite(Frame& frame);
    void eepromToLcd(Frame& frame);
    void drawOnLcd(Frame& frame, const LcdArea& area, std::span<const std::uint8_t> bytes);

    ParserSetup setup_;
    ReceiverReport& report_;
    Lcd lcd_;
    Eeprom eeprom_;
    FrameParser parser_;
    ReceiverCounts counts_;
};

} // namespace dm

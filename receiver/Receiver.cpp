/*
 * Carries out the frames the parser hands over and reports on them. The parser calls back into
 * frame() and warning(); frame() counts the frame, passes it to the handler for its command, and
 * only then writes the report lines. Handlers do not report directly: they append to the frame's
 * own warnings, which go out last. A frame whose fields gave no reading is still counted and
 * reported, but changes neither LCD nor EEPROM.
 */
#include "receiver/Receiver.h"

#include <cstdio>
#include <memory>

namespace dm {

namespace {

std::string plural(std::uint64_t count, const char* word) {
    return std::to_string(count) + " " + word + (count == 1 ? "" : "s");
}

std::string seconds(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f s", value);
    return text;
}

} // namespace

// The report is kept by reference and must outlive the receiver. An empty file name selects the
// EEPROM constructor that takes only a size.
Receiver::Receiver(const ParserSetup& setup, const std::string& eepromFile, ReceiverReport& report)
    : setup_(setup), report_(report), lcd_(setup.lcd),
      eeprom_(eepromFile.empty() ? Eeprom(setup.eepromSize) : Eeprom(setup.eepromSize, eepromFile)),
      parser_(setup, *this) {}

// The parser keeps the character count, so it is filled into a copy here; the field in counts_
// itself stays 0.
ReceiverCounts Receiver::counts() const {
    ReceiverCounts counts = counts_;
    counts.characters = parser_.characters();
    return counts;
}

std::string Receiver::summary() const {
    const ReceiverCounts c = counts();
    return plural(c.lcdWrites + c.eepromWrites + c.eepromToLcd, "frame") + " (LCD write " +
           std::to_string(c.lcdWrites) + ", EEPROM write " + std::to_string(c.eepromWrites) +
           ", EEPROM to LCD " + std::to_string(c.eepromToLcd) + "), " +
           plural(c.characters, "character") + ", " + plural(c.warnings, "warning");
}

// Both the parser's own warnings and those collected in a frame pass through here, so the count
// covers both.
void Receiver::warning(const std::string& text) {
    ++counts_.warnings;
    report_.line(ReceiverReport::Kind::Warning, text);
}

void Receiver::frame(Frame& frame) {
    switch (frame.command) {
    case Command::LcdWrite:
    case Command::LcdWriteCleared:
        ++counts_.lcdWrites;
        lcdWrite(frame);
        break;
    case Command::EepromWrite:
        ++counts_.eepromWrites;
        eepromWrite(frame);
        break;
    case Command::EepromToLcd:
        ++counts_.eepromToLcd;
        eepromToLcd(frame);
        break;
    }
    report_.frameDone();
    // Without a reading there are no values to describe, so the digits are shown as they were
    // received.
    const std::string fields = frame.reading ? describeFields(frame.command, frame.reading->values)
                                             : "fields \"" + frame.digits + "\"";
    report_.line(ReceiverReport::Kind::Frame,
                 std::string(commandName(frame.command)) + ": " + fields + "; " +
                     (frame.layout == Layout::Vertical ? "vertical" : "horizontal") + "; " +
                     plural(static_cast<std::uint64_t>(frame.received), "byte") + " in " +
                     seconds(frame.seconds));
    for (const std::string& note : frame.notes)
        report_.line(ReceiverReport::Kind::Note, note);
    for (const std::string& text : frame.warnings)
        warning(text);
}

// The fit test only adds a warning; the drawing call is made either way. The warning has to be
// added before frame() reports the list.
void Receiver::drawOnLcd(Frame& frame, const LcdArea& area, std::span<const std::uint8_t> bytes) {
    if (!setup_.lcd.fits(frame.layout, area)) {
        const char* units =
            frame.layout == Layout::Vertical ? "pixels and pages" : "bytes and rows";
        frame.warnings.push_back(
            "drawing at X " + std::to_string(area.x) + ", Y " + std::to_string(area.y) + " of " +
            std::to_string(area.width) + " x " + std::to_string(area.height) + " " + units +
            " reaches past the " + std::to_string(setup_.lcd.width) + "x" +
            std::to_string(setup_.lcd.height) + " LCD; the part outside is dropped");
    }
    lcd_.draw(frame.layout, area, bytes);
}

void Receiver::lcdWrite(Frame& frame) {
    if (!frame.reading)
        return;
    const auto& v = frame.reading->values;
    // The clearing comes after the check for a reading, so a frame with unreadable fields leaves
    // the old picture standing.
    if (frame.command == Command::LcdWriteCleared)
        lcd_.clear();
    drawOnLcd(frame, {v[field::lcdX], v[field::lcdY], v[field::lcdWidth], v[field::lcdHeight]},
              frame.data);
}

void Receiver::eepromWrite(Frame& frame) {
    if (!frame.reading)
        return;
    const std::int64_t address = frame.reading->values[field::eepromAddress];
    const std::size_t stored = eeprom_.write(address, frame.data);
    // Takes the larger of the announced and the received length, so a write that would overrun is
    // reported even when the frame was cut short. With a 1024-byte EEPROM, address 1000, 32 bytes
    // announced and 10 received, the reach is 32 and 1032 exceeds 1024; if all 10 were stored, the
    // warning says 0 bytes dropped.
    const std::int64_t reach =
        std::max(announcedBytes(frame.command, *frame.reading), frame.received);
    if (address < 0 || address + reach > static_cast<std::int64_t>(eeprom_.size()))
        frame.warnings.push_back(
            "EEPROM write past the end: " + std::to_string(reach) + " bytes at address " +
            std::to_string(address) + " do not fit the " + std::to_string(eeprom_.size()) +
            "-byte EEPROM; " + plural(static_cast<std::uint64_t>(frame.received) - stored, "byte") +
            " dropped");
}

void Receiver::eepromToLcd(Frame& frame) {
    if (!frame.reading)
        return;
    const auto& v = frame.reading->values;
    const std::int64_t address = v[field::copyAddress];
    // The two copy fields serve as width and height here; the drawing starts at the top left
    // corner.
    const LcdArea area{0, 0, v[field::copyX], v[field::copyY]};
    // Each side is clamped before multiplying, because two negative sides would otherwise give a
    // positive count: -2 by -3 gives 0, not 6.
    const std::int64_t count =
        std::max<std::int64_t>(area.width, 0) * std::max<std::int64_t>(area.height, 0);
    const std::span<const std::uint8_t> bytes = eeprom_.read(address, count);
    // A span shorter than asked for means the range left the EEPROM; what was read is still drawn.
    if (static_cast<std::int64_t>(bytes.size()) < count)
        frame.warnings.push_back("EEPROM to LCD reads past the end: " + std::to_string(count) +
                                 " bytes at address " + std::to_string(address) +
                                 " do not fit the " + std::to_string(eeprom_.size()) +
                                 "-byte EEPROM; the part outside is not drawn");
    drawOnLcd(frame, area, bytes);
}

} // namespace dm

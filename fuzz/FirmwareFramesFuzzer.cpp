// The reference firmware's frame reader, compiled for the host, reads
// whatever arrives on the line. The display and the EEPROM are stand-ins;
// the EEPROM's checks that every write is begun and ended and stays inside
// the chip.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" {
#include "firmware/config.h"
#include "firmware/display.h"
#include "firmware/eeprom.h"
#include "firmware/frames.h"

volatile uint16_t eeprom_faults;
volatile uint32_t eeprom_written;
}

namespace {

std::uint32_t writeAddress = 0;
std::uint32_t written = 0;
bool writing = false;

void require(bool holds) {
    if (!holds)
        std::abort();
}

} // namespace

extern "C" {

void display_init(void) {}
void display_clear(void) {}
// A position past the display draws nothing, as on the board.
void display_goto(uint8_t, uint8_t) {}
void display_write(uint8_t) {}

void eeprom_init(void) {}
void eeprom_write_begin(uint16_t address) {
    require(!writing);
    writing = true;
    writeAddress = address;
    written = 0;
}
void eeprom_write_byte(uint8_t) {
    require(writing);
    ++written;
    require(writeAddress + written <= EEPROM_SIZE);
}
void eeprom_write_end(void) {
    require(writing);
    writing = false;
}
uint8_t eeprom_read_begin(uint16_t address) {
    require(address < EEPROM_SIZE);
    return 1;
}
uint8_t eeprom_read_byte(uint8_t) {
    return 0x55;
}
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A NUL byte stands for a pause of the line.
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0)
            frames_pause();
        else
            frames_feed(data[i]);
    }
    // A frame still open at the end is ended by the next start text.
    frames_feed('@');
    require(!writing);
    return 0;
}

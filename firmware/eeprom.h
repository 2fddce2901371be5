/* A 24LC256-type I2C EEPROM: 32 KB in 64-byte pages. A write goes to one
 * page at a time (a write past the page's end wraps to its start), and the
 * chip then spends up to 5 ms programming it, answering no acknowledge. */
#ifndef DM_EEPROM_H
#define DM_EEPROM_H

#include <stdint.h>

/* Times the chip did not answer within the longest write cycle. */
extern volatile uint16_t eeprom_faults;
/* Bytes the chip acknowledged in page writes. */
extern volatile uint32_t eeprom_written;

void eeprom_init(void);

/* Writing: bytes collect in a page buffer that goes to the chip when it
 * reaches the end of its page or the writing ends. */
void eeprom_write_begin(uint16_t address);
void eeprom_write_byte(uint8_t byte);
void eeprom_write_end(void);

/* Reading: one sequential read from the address on. Returns 0 when the
 * chip does not answer. */
uint8_t eeprom_read_begin(uint16_t address);
uint8_t eeprom_read_byte(uint8_t last);

#endif

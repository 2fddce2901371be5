#include "eeprom.h"

#include "config.h"

#include <avr/io.h>
#include <util/delay.h>
#include <util/twi.h>

#define CHIP 0x50           /* 1010 A2 A1 A0 with the address pins low */
#define TWI_HZ 400000UL     /* the chip's fast mode */
#define POLL_TRIES 1000     /* 10 us apart and more: at least twice the 5 ms cycle */

volatile uint16_t eeprom_faults;
volatile uint32_t eeprom_written;

static uint8_t page[EEPROM_PAGE];
static uint8_t fill;
static uint16_t page_address; /* where page[0] goes */

static uint8_t twi(uint8_t control) {
    TWCR = (uint8_t)(control | _BV(TWINT) | _BV(TWEN));
    while (!(TWCR & _BV(TWINT)))
        ;
    return TW_STATUS;
}

static void stop(void) {
    TWCR = _BV(TWINT) | _BV(TWEN) | _BV(TWSTO);
    while (TWCR & _BV(TWSTO))
        ;
}

static uint8_t send(uint8_t byte) {
    TWDR = byte;
    return twi(0);
}

/* Acknowledge polling: a chip busy with its write cycle answers its address
 * with no acknowledge, so the start is tried again until it answers. A chip
 * that never answers is counted and given up, so a missing EEPROM cannot
 * hang the firmware. Leaves the bus held with the address sent. */
static uint8_t start_at(uint16_t address) {
    for (uint16_t tries = 0; tries < POLL_TRIES; ++tries) {
        const uint8_t s = twi(_BV(TWSTA));
        if ((s == TW_START || s == TW_REP_START) && send(CHIP << 1 | TW_WRITE) == TW_MT_SLA_ACK) {
            if (send((uint8_t)(address >> 8)) != TW_MT_DATA_ACK ||
                send((uint8_t)address) != TW_MT_DATA_ACK)
                break;
            return 1;
        }
        stop();
        /* Timed by the clock, not by the bus, so the wait is as long on any
         * bus speed. */
        _delay_us(10);
    }
    stop();
    ++eeprom_faults;
    return 0;
}

void eeprom_init(void) {
    TWSR = 0; /* prescaler 1 */
    TWBR = (uint8_t)((F_CPU / TWI_HZ - 16) / 2);
}

static void flush(void) {
    if (!fill)
        return;
    if (start_at(page_address)) {
        uint8_t i = 0;
        while (i < fill && send(page[i]) == TW_MT_DATA_ACK)
            ++i;
        eeprom_written += i;
        if (i < fill)
            ++eeprom_faults;
        stop(); /* the write cycle starts here */
    }
    page_address = (uint16_t)(page_address + fill) & (EEPROM_SIZE - 1);
    fill = 0;
}

void eeprom_write_begin(uint16_t address) {
    fill = 0;
    page_address = address & (EEPROM_SIZE - 1);
}

void eeprom_write_byte(uint8_t byte) {
    page[fill++] = byte;
    /* A page write must not run past its page's end: the chip would wrap
     * to the page's start and overwrite the first bytes. */
    if (((page_address + fill) & (EEPROM_PAGE - 1)) == 0)
        flush();
}

void eeprom_write_end(void) {
    flush();
}

uint8_t eeprom_read_begin(uint16_t address) {
    if (!start_at(address))
        return 0;
    const uint8_t s = twi(_BV(TWSTA));
    if (s != TW_REP_START || send(CHIP << 1 | TW_READ) != TW_MR_SLA_ACK) {
        stop();
        ++eeprom_faults;
        return 0;
    }
    return 1;
}

/* The last byte of a read is answered with no acknowledge, which tells the
 * chip to let go of the bus. */
uint8_t eeprom_read_byte(uint8_t last) {
    twi(last ? 0 : _BV(TWEA));
    const uint8_t byte = TWDR;
    if (last)
        stop();
    return byte;
}

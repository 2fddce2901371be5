#include "display.h"

#include "config.h"
#include "pins.h"

#include <util/delay.h>

#define CMD_ON 0x3F
#define CMD_START_LINE 0xC0
#define CMD_PAGE 0xB8
#define CMD_COLUMN 0x40
#define STATUS_BUSY 0x80

#define HALF 64

static uint8_t column_; /* the drawing position, kept here because the */
static uint8_t page_;   /* controllers cannot say which half is next */

static void select_half(uint8_t half) {
    LCD_CTRL_PORT = (uint8_t)((LCD_CTRL_PORT & ~(_BV(LCD_CS1) | _BV(LCD_CS2))) |
                              (half ? _BV(LCD_CS2) : _BV(LCD_CS1)));
}

static void bus_output(uint8_t value) {
    LCD_DATA_LO_DDR |= LCD_DATA_LO_MASK;
    LCD_DATA_HI_DDR |= LCD_DATA_HI_MASK;
    LCD_DATA_LO_PORT = (uint8_t)((LCD_DATA_LO_PORT & ~LCD_DATA_LO_MASK) | (value & LCD_DATA_LO_MASK));
    LCD_DATA_HI_PORT = (uint8_t)((LCD_DATA_HI_PORT & ~LCD_DATA_HI_MASK) | (value & LCD_DATA_HI_MASK));
}

/* A controller takes a few microseconds over each write and answers
 * nothing but its status meanwhile, so every write waits for it first. */
static void wait_ready(void) {
    LCD_DATA_LO_DDR &= (uint8_t)~LCD_DATA_LO_MASK;
    LCD_DATA_HI_DDR &= (uint8_t)~LCD_DATA_HI_MASK;
    LCD_CTRL_PORT = (uint8_t)((LCD_CTRL_PORT & ~_BV(LCD_RS)) | _BV(LCD_RW));
    for (;;) {
        LCD_E_PORT |= _BV(LCD_E);
        _delay_us(0.5); /* data valid 320 ns after E rises */
        const uint8_t status = (uint8_t)((LCD_DATA_LO_PIN & LCD_DATA_LO_MASK) |
                                         (LCD_DATA_HI_PIN & LCD_DATA_HI_MASK));
        LCD_E_PORT &= (uint8_t)~_BV(LCD_E);
        _delay_us(0.5);
        if (!(status & STATUS_BUSY))
            break;
    }
}

/* The controller latches the bus on the falling edge of E. */
static void put(uint8_t half, uint8_t is_data, uint8_t value) {
    select_half(half);
    wait_ready();
    LCD_CTRL_PORT = (uint8_t)((LCD_CTRL_PORT & ~(_BV(LCD_RW) | _BV(LCD_RS))) |
                              (is_data ? _BV(LCD_RS) : 0));
    bus_output(value);
    LCD_E_PORT |= _BV(LCD_E);
    _delay_us(0.5);
    LCD_E_PORT &= (uint8_t)~_BV(LCD_E);
    _delay_us(0.5);
}

void display_init(void) {
    LCD_CTRL_DDR |= _BV(LCD_CS1) | _BV(LCD_CS2) | _BV(LCD_RW) | _BV(LCD_RS);
    LCD_E_DDR |= _BV(LCD_E) | _BV(LCD_RST);
    LCD_E_PORT &= (uint8_t)~(_BV(LCD_E) | _BV(LCD_RST));
    _delay_us(2);
    LCD_E_PORT |= _BV(LCD_RST);
    for (uint8_t half = 0; half < 2; ++half) {
        put(half, 0, CMD_ON);
        put(half, 0, CMD_START_LINE);
    }
    display_clear();
}

void display_clear(void) {
    for (uint8_t half = 0; half < 2; ++half)
        for (uint8_t page = 0; page < LCD_PAGES; ++page) {
            put(half, 0, CMD_PAGE | page);
            put(half, 0, CMD_COLUMN);
            for (uint8_t column = 0; column < HALF; ++column)
                put(half, 1, 0);
        }
}

static void address(void) {
    const uint8_t half = column_ >= HALF;
    put(half, 0, CMD_PAGE | page_);
    put(half, 0, CMD_COLUMN | (column_ & (HALF - 1)));
}

void display_goto(uint8_t column, uint8_t page) {
    column_ = column;
    page_ = page;
    if (column_ < LCD_WIDTH && page_ < LCD_PAGES)
        address();
}

void display_write(uint8_t byte) {
    if (column_ >= LCD_WIDTH || page_ >= LCD_PAGES)
        return;
    /* Each half counts its own columns: crossing into the right half means
     * addressing that controller afresh. */
    if (column_ == HALF)
        address();
    put(column_ >= HALF, 1, byte);
    ++column_;
}

#include "frames.h"

#include "config.h"
#include "display.h"
#include "eeprom.h"

#include <string.h>

volatile uint16_t frames_seen;
volatile uint16_t frames_done;
volatile uint16_t frames_skipped;
volatile uint16_t frames_horizontal;

#define FIELD_MOST 8 /* a 32-bit value in hex */
#define FIELDS_MOST 5
/* The horizontal layout puts the delimiter after every (buffer / 2) bytes;
 * the vertical layout never does. Holding back that many bytes before
 * acting tells the two apart before anything is drawn or stored. */
#define CHUNK (FRAME_BUFFER / 2)

enum state { HUNT, COMMAND, FIELDS, DELIMITER, DATA };
enum { LCD_WRITE = '0', LCD_WRITE_CLEARED = '1', EEPROM_WRITE = '2', EEPROM_TO_LCD = '3' };

static const char start_text[] = FRAME_START;
static const char delim_text[] = FRAME_DELIM;
#define START_LEN (sizeof start_text - 1)
#define DELIM_LEN (sizeof delim_text - 1)

static uint8_t state;
static uint8_t command;
static uint8_t start_matched;
static uint8_t delim_matched;

static char digits[FIELD_MOST * FIELDS_MOST];
static uint8_t digit_count;

/* The fields of the frame being read, in frame order. */
static uint32_t field[FIELDS_MOST];
static uint32_t trial[FIELDS_MOST];
static uint8_t readings;

static int8_t nibble;      /* the first digit of a byte, or -1 */
static uint32_t remaining; /* data bytes still announced */
static uint32_t received;
static uint8_t held[CHUNK];
static uint8_t column; /* of the LCD write, within its width */
static uint8_t row;

static const uint8_t lcd_widths[] = {2, 2, 2, 2, 2}; /* buffer X Y width height */
static const uint8_t eeprom_widths[] = {2, 4, 4};    /* buffer address count */
static const uint8_t copy_widths[] = {2, 4, 2, 2};   /* buffer address X Y */
static const uint8_t* widths;
static uint8_t field_count;

static int8_t hex_value(uint8_t c) {
    if (c >= '0' && c <= '9')
        return (int8_t)(c - '0');
    if (c >= 'A' && c <= 'F')
        return (int8_t)(c - 'A' + 10);
    return -1;
}

static uint32_t hex_field(const char* text, uint8_t length) {
    uint32_t value = 0;
    while (length--)
        value = value << 4 | (uint8_t)hex_value((uint8_t)*text++);
    return value;
}

/* Whether values are ones this board can carry out. A value a sender wrote
 * negative arrives as 8 digits of two's complement and is far too large. */
static uint8_t fits(const uint32_t* v) {
    switch (command) {
    case EEPROM_WRITE:
        return v[1] <= EEPROM_SIZE && v[2] <= EEPROM_SIZE - v[1];
    case EEPROM_TO_LCD:
        return v[2] <= LCD_WIDTH && v[3] <= LCD_PAGES && v[2] * v[3] <= EEPROM_SIZE - v[1] &&
               v[1] <= EEPROM_SIZE;
    default:
        return v[1] <= LCD_WIDTH && v[3] <= LCD_WIDTH - v[1] && v[2] <= LCD_PAGES &&
               v[4] <= LCD_PAGES - v[2];
    }
}

/* Tries every cut of the digits into the fields that the sender could have
 * written: each field at least its usual width, and a field longer than
 * that never starting with "0" (only a value that needs the digits makes a
 * field grow). The cuts whose values fit the board and whose buffer field is
 * this firmware's own are counted: without that last test the buffer field
 * can swallow the digits of a grown field ("400000010001", a 256-pixel
 * width, reads as buffer 0x4000 and a picture 0 wide). */
static void cut(uint8_t index, uint8_t at) {
    if (index == field_count) {
        if (at == digit_count && trial[0] == FRAME_BUFFER && fits(trial) && readings++ == 0)
            memcpy(field, trial, sizeof field);
        return;
    }
    uint8_t after = 0;
    for (uint8_t i = (uint8_t)(index + 1); i < field_count; ++i)
        after = (uint8_t)(after + widths[i]);
    for (uint8_t length = widths[index]; length <= FIELD_MOST && at + length + after <= digit_count;
         ++length) {
        if (length > widths[index] && digits[at] == '0')
            break;
        trial[index] = hex_field(digits + at, length);
        cut((uint8_t)(index + 1), (uint8_t)(at + length));
    }
}

static void skip(void) {
    ++frames_skipped;
    state = HUNT;
}

static void done(void) {
    ++frames_done;
    state = HUNT;
}

static void draw_at(uint8_t byte) {
    display_write(byte);
    if (++column == field[3]) {
        column = 0;
        ++row;
        const uint32_t page = field[2] + row;
        display_goto((uint8_t)field[1], page < LCD_PAGES ? (uint8_t)page : LCD_PAGES);
    }
}

static void deliver(uint8_t byte) {
    if (command == EEPROM_WRITE)
        eeprom_write_byte(byte);
    else
        draw_at(byte);
}

static void release_held(void) {
    const uint16_t count = received < CHUNK ? (uint16_t)received : CHUNK;
    for (uint16_t i = 0; i < count; ++i)
        deliver(held[i]);
}

static void finish_data(void) {
    if (received <= CHUNK)
        release_held();
    if (command == EEPROM_WRITE)
        eeprom_write_end();
}

static void copy_to_lcd(void) {
    const uint8_t width = (uint8_t)field[2];
    const uint8_t pages = (uint8_t)field[3];
    if (width && pages && eeprom_read_begin((uint16_t)field[1])) {
        for (uint8_t page = 0; page < pages; ++page) {
            display_goto(0, page);
            for (uint8_t x = 0; x < width; ++x)
                display_write(eeprom_read_byte(page + 1 == pages && x + 1 == width));
        }
    }
    done();
}

static void begin_data(void) {
    switch (command) {
    case EEPROM_TO_LCD:
        copy_to_lcd();
        return;
    case EEPROM_WRITE:
        remaining = field[2];
        if (remaining)
            eeprom_write_begin((uint16_t)field[1]);
        break;
    default:
        if (command == LCD_WRITE_CLEARED)
            display_clear();
        remaining = field[3] * field[4];
        column = 0;
        row = 0;
        display_goto((uint8_t)field[1], (uint8_t)field[2]);
        break;
    }
    nibble = -1;
    received = 0;
    state = DATA;
    if (remaining == 0)
        done();
}

static void fields_ended(void) {
    uint8_t usual = 0;
    for (uint8_t i = 0; i < field_count; ++i)
        usual = (uint8_t)(usual + widths[i]);
    readings = 0;
    if (digit_count == usual) {
        for (uint8_t i = 0, at = 0; i < field_count; at = (uint8_t)(at + widths[i]), ++i)
            field[i] = hex_field(digits + at, widths[i]);
        /* At the usual widths there is only one reading. A picture partly
         * off the display is drawn clipped; the EEPROM has no such edge. */
        readings = command == LCD_WRITE || command == LCD_WRITE_CLEARED ||
                   (command == EEPROM_TO_LCD ? field[1] + field[2] * field[3] <= EEPROM_SIZE
                                             : fits(field));
    } else if (digit_count > usual) {
        cut(0, 0);
    }
    if (readings != 1)
        skip();
    else
        begin_data();
}

static void command_char(uint8_t c) {
    command = c;
    switch (c) {
    case LCD_WRITE:
    case LCD_WRITE_CLEARED:
        widths = lcd_widths;
        field_count = sizeof lcd_widths;
        break;
    case EEPROM_WRITE:
        widths = eeprom_widths;
        field_count = sizeof eeprom_widths;
        break;
    case EEPROM_TO_LCD:
        widths = copy_widths;
        field_count = sizeof copy_widths;
        break;
    default:
        state = HUNT; /* not a frame after all */
        return;
    }
    ++frames_seen;
    digit_count = 0;
    state = FIELDS;
}

static void delimiter_char(uint8_t c) {
    if (c != (uint8_t)delim_text[delim_matched]) {
        skip();
        return;
    }
    if (++delim_matched == DELIM_LEN)
        fields_ended();
}

static void fields_char(uint8_t c) {
    if (hex_value(c) >= 0) {
        if (digit_count == sizeof digits)
            skip();
        else
            digits[digit_count++] = (char)c;
        return;
    }
    state = DELIMITER;
    delim_matched = 0;
    delimiter_char(c);
}

static void data_char(uint8_t c) {
    const int8_t value = hex_value(c);
    if (value < 0) {
        if (c == (uint8_t)delim_text[0]) {
            /* A chunk delimiter: this is the horizontal layout, which a
             * KS0108 does not take. Nothing held back is stored. */
            if (command == EEPROM_WRITE)
                eeprom_write_end();
            ++frames_horizontal;
            state = HUNT;
        } else {
            finish_data();
            skip();
        }
        return;
    }
    if (nibble < 0) {
        nibble = value;
        return;
    }
    const uint8_t byte = (uint8_t)(nibble << 4 | value);
    nibble = -1;
    if (received < CHUNK) {
        held[received] = byte;
    } else {
        if (received == CHUNK)
            release_held();
        deliver(byte);
    }
    ++received;
    if (--remaining == 0) {
        finish_data();
        done();
    }
}

static void frame_char(uint8_t c) {
    switch (state) {
    case COMMAND:
        command_char(c);
        break;
    case FIELDS:
        fields_char(c);
        break;
    case DELIMITER:
        delimiter_char(c);
        break;
    case DATA:
        data_char(c);
        break;
    default:
        break; /* outside a frame: ignored until the next start text */
    }
}

/* Ends the frame being read, if any, as skipped; what arrived of its data
 * is carried out first, so an EEPROM write cut short keeps its bytes. */
static void abandon(void) {
    if (state == DATA)
        finish_data();
    if (state != HUNT)
        skip();
}

void frames_pause(void) {
    start_matched = 0;
    abandon();
}

void frames_feed(uint8_t c) {
    /* The start text is looked for in every state, so that garbage, a cut
     * frame or a lost character costs at most the frame it hit. */
    if (c == (uint8_t)start_text[start_matched]) {
        if (++start_matched == START_LEN) {
            start_matched = 0;
            abandon();
            state = COMMAND;
            return;
        }
    } else {
        start_matched = c == (uint8_t)start_text[0];
    }
    frame_char(c);
}

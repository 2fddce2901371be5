/* Dotmason's reference controller firmware: reads the frames the program
 * sends over the serial line and draws on a KS0108 128x64 display or stores
 * in a 24LC256 EEPROM. No dynamic memory, no floating point, no watchdog:
 * it resynchronises on the next start text after anything it cannot read. */
#include "display.h"
#include "eeprom.h"
#include "frames.h"
#include "uart.h"

#include <avr/interrupt.h>

int main(void) {
    display_init();
    eeprom_init();
    uart_init();
    sei();
    for (;;)
        frames_feed(uart_get());
}

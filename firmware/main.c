/* Dotmason's reference controller firmware: reads the frames the program
 * sends over the serial line and draws on a KS0108 128x64 display or stores
 * in a 24LC256 EEPROM. No dynamic memory, no floating point, no watchdog:
 * it resynchronises on the next start text after anything it cannot read,
 * and a frame whose sender went quiet for 2 s ends there. */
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
    for (;;) {
        if (uart_wait())
            frames_feed(uart_get());
        else
            frames_pause();
    }
}

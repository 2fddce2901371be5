/* Works out a few bytes and stops: asleep with interrupts off, the way a
 * test program tells the simulator it has finished. */
#include <avr/interrupt.h>
#include <avr/sleep.h>
#include <stdint.h>

volatile uint8_t result[4];

int main(void) {
    for (uint8_t i = 0; i < sizeof result; ++i)
        result[i] = (uint8_t)(i * 3 + 1);
    cli();
    sleep_enable();
    sleep_cpu();
    return 0;
}

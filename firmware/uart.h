/* The serial line: characters arrive by interrupt into a ring buffer, and
 * the firmware holds the sender off with XOFF before the buffer fills. */
#ifndef DM_UART_H
#define DM_UART_H

#include <stdint.h>

#define UART_RING_SIZE 128 /* a power of two: the indices wrap by masking */
#define UART_XOFF_AT 96    /* 32 bytes of headroom for a bridge that runs on */
#define UART_XON_AT 32

#define UART_XON 0x11
#define UART_XOFF 0x13

/* Losses, read by the simulator and the tests through the ELF's symbols.
 * Both stay 0 while the sender honours XON/XOFF. */
extern volatile uint16_t uart_overruns;  /* the UART's data-overrun flag */
extern volatile uint16_t ring_overflows; /* characters that found the ring full */

/* A line quiet this long (in 10 ms ticks) ends a frame: the sender has gone. */
#define UART_PAUSE_TICKS 200

void uart_init(void);
/* Waits until a character has arrived (1), or until the line has been quiet
 * for the pause, once per pause (0). */
uint8_t uart_wait(void);
/* Takes the next character from the ring; call after uart_wait gave 1. */
uint8_t uart_get(void);

#endif

#include "uart.h"

#include "config.h"

#include <avr/interrupt.h>
#include <avr/io.h>
#include <avr/sleep.h>
#include <util/atomic.h>

#define UBRR_VALUE ((F_CPU + 8UL * BAUD) / (16UL * BAUD) - 1UL)

volatile uint16_t uart_overruns;
volatile uint16_t ring_overflows;

static volatile uint8_t ring[UART_RING_SIZE];
static volatile uint8_t head; /* written by the interrupt */
static volatile uint8_t tail; /* written by the main loop */
static volatile uint8_t held_off; /* XOFF sent, no XON since */
static volatile uint8_t pending;  /* flow character waiting for the transmitter */
static volatile uint8_t quiet;    /* 10 ms ticks since the last character */
static volatile uint8_t paused;   /* the pause since then has been told */

static uint8_t held(void) {
    return (uint8_t)(head - tail) & (UART_RING_SIZE - 1);
}

/* The flow characters go out through the data-register-empty interrupt, so
 * neither side ever waits for the transmitter. A newer one replaces an older
 * one not yet sent: only the last word counts. */
static void send_flow(uint8_t c) {
    pending = c;
    UCSR0B |= _BV(UDRIE0);
}

void uart_init(void) {
    UBRR0H = (uint8_t)(UBRR_VALUE >> 8);
    UBRR0L = (uint8_t)UBRR_VALUE;
    UCSR0A = 0;
    UCSR0C = _BV(UCSZ01) | _BV(UCSZ00); /* 8N1 */
    UCSR0B = _BV(RXEN0) | _BV(TXEN0) | _BV(RXCIE0);
    /* Timer 1 ticks every 10 ms (CTC, clock / 64) to time a quiet line. */
    TCCR1A = 0;
    OCR1A = (uint16_t)(F_CPU / 64 / 100 - 1);
    TCCR1B = _BV(WGM12) | _BV(CS11) | _BV(CS10);
    TIMSK1 = _BV(OCIE1A);
}

ISR(TIMER1_COMPA_vect) {
    if (quiet < 255)
        ++quiet;
}

ISR(USART_RX_vect) {
    /* The status must be read before the data: reading UDR0 clears it. */
    const uint8_t status = UCSR0A;
    const uint8_t c = UDR0;
    if (status & _BV(DOR0))
        ++uart_overruns;
    quiet = 0;
    paused = 0;
    /* One slot stays empty so that a full ring differs from an empty one. */
    const uint8_t next = (uint8_t)(head + 1) & (UART_RING_SIZE - 1);
    if (next == tail) {
        ++ring_overflows;
        return;
    }
    ring[head] = c;
    head = next;
    if (!held_off && held() >= UART_XOFF_AT) {
        held_off = 1;
        send_flow(UART_XOFF);
    }
}

ISR(USART_UDRE_vect) {
    UDR0 = pending;
    UCSR0B &= (uint8_t)~_BV(UDRIE0);
}

/* Between characters the core sleeps (idle mode keeps the UART and the
 * timer running); their interrupts wake it. Interrupts go back on only in
 * the instruction before the sleep, so one that comes after the test still
 * wakes it. */
uint8_t uart_wait(void) {
    set_sleep_mode(SLEEP_MODE_IDLE);
    for (;;) {
        cli();
        if (head != tail) {
            sei();
            return 1;
        }
        if (quiet >= UART_PAUSE_TICKS && !paused) {
            paused = 1;
            sei();
            return 0;
        }
        sleep_enable();
        sei();
        sleep_cpu();
        sleep_disable();
    }
}

uint8_t uart_get(void) {
    const uint8_t c = ring[tail];
    ATOMIC_BLOCK(ATOMIC_RESTORESTATE) {
        tail = (uint8_t)(tail + 1) & (UART_RING_SIZE - 1);
        if (held_off && held() <= UART_XON_AT) {
            held_off = 0;
            send_flow(UART_XON);
        }
    }
    return c;
}

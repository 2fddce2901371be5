/* Recurses without end, so the stack runs down into the variables. */
#include <stdint.h>

volatile uint8_t sink;

__attribute__((noinline)) static uint8_t deeper(uint8_t n) {
    volatile uint8_t frame[16];
    frame[n & 15] = n;
    return (uint8_t)(deeper((uint8_t)(n + 1)) + frame[0]);
}

int main(void) {
    sink = deeper(0);
    return 0;
}

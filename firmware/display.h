/* A KS0108-type 128x64 display: two controllers of 64 columns each, eight
 * pages of 8 rows, one byte a column of a page with its lowest bit on top
 * (the byte layout of the vertical conversion). */
#ifndef DM_DISPLAY_H
#define DM_DISPLAY_H

#include <stdint.h>

void display_init(void);
void display_clear(void);
/* Puts the next drawing position at a column (0..127) and page (0..7). */
void display_goto(uint8_t column, uint8_t page);
/* Writes a byte at the drawing position and moves one column right; a
 * position past the right edge draws nothing. */
void display_write(uint8_t byte);

#endif

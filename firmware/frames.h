/* The three frames the program sends, read one character at a time:
 *
 *   start  command  fields               delimiter  data
 *   "@"    "0"/"1"  BB XX YY WW HH       "]"        hex pairs  LCD write (1: cleared first)
 *   "@"    "2"      BB AAAA CCCC         "]"        hex pairs  EEPROM write
 *   "@"    "3"      BB AAAA XX YY        "]"        none       EEPROM to LCD
 *
 * Every field is upper-case hex at its usual width (2 or 4 digits) unless
 * its value needs more: the sender then writes it in full and the frame
 * grows. There is no length and no checksum; a frame ends where its data
 * ends, and the next one begins at its start text. */
#ifndef DM_FRAMES_H
#define DM_FRAMES_H

#include <stdint.h>

/* Read by the simulator and the tests through the ELF's symbols. */
extern volatile uint16_t frames_seen;       /* start text and a command digit */
extern volatile uint16_t frames_done;       /* carried out to their end */
extern volatile uint16_t frames_skipped;    /* unreadable, too large, cut short or paused */
extern volatile uint16_t frames_horizontal; /* in the horizontal layout: ignored */

void frames_feed(uint8_t c);
/* The line has paused: a frame still open ends here (what arrived of an
 * EEPROM write is stored) and counts as skipped. */
void frames_pause(void);

#endif

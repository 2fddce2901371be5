/* Build-time settings of the reference firmware. Each can be given on the
 * compiler's command line (-DBAUD=9600); the defaults match the program's
 * own defaults, so a board flashed as it is talks to Dotmason unchanged. */
#ifndef DM_CONFIG_H
#define DM_CONFIG_H

#ifndef F_CPU
#define F_CPU 16000000UL /* the crystal of an Arduino Uno-type board */
#endif

#ifndef BAUD
#define BAUD 19200UL /* 8N1, the program's line default */
#endif

/* The texts around the fields: the "Start" and "Delim" edits. Neither may
 * hold a hex digit, since the fields and the data are hex digits. */
#ifndef FRAME_START
#define FRAME_START "@"
#endif
#ifndef FRAME_DELIM
#define FRAME_DELIM "]"
#endif

/* The "Buffer" edit: the value this firmware expects in the buffer field. */
#ifndef FRAME_BUFFER
#define FRAME_BUFFER 64
#endif

/* The display and the EEPROM on the board. */
#define LCD_WIDTH 128
#define LCD_PAGES 8 /* 64 rows of 8-row pages */
#define EEPROM_SIZE 32768UL
#define EEPROM_PAGE 64

#endif

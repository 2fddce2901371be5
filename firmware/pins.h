/* Where the display and the EEPROM are wired on an ATmega328P (Arduino Uno
 * pin numbers in brackets). The UART (PD0 RX [0], PD1 TX [1]) and the TWI
 * (PC4 SDA [A4], PC5 SCL [A5]) sit on their fixed pins; the display takes
 * the rest:
 *
 *   KS0108 DB0..DB3  PB0..PB3  [8..11]
 *   KS0108 DB4..DB7  PD4..PD7  [4..7]
 *   KS0108 CS1       PC0       [A0]   left half, columns 0..63 (active high)
 *   KS0108 CS2       PC1       [A1]   right half, columns 64..127
 *   KS0108 R/W       PC2       [A2]
 *   KS0108 D/I (RS)  PC3       [A3]
 *   KS0108 E         PD3       [3]
 *   KS0108 RST       PD2       [2]    active low
 *
 * The data bus is split over two ports because no port of the chip has
 * eight free pins: PORTB loses PB6/PB7 to the crystal, PORTD its low pins to
 * the UART, PORTC has six. */
#ifndef DM_PINS_H
#define DM_PINS_H

#include <avr/io.h>

#define LCD_DATA_LO_PORT PORTB
#define LCD_DATA_LO_DDR DDRB
#define LCD_DATA_LO_PIN PINB
#define LCD_DATA_LO_MASK 0x0F

#define LCD_DATA_HI_PORT PORTD
#define LCD_DATA_HI_DDR DDRD
#define LCD_DATA_HI_PIN PIND
#define LCD_DATA_HI_MASK 0xF0

#define LCD_CTRL_PORT PORTC
#define LCD_CTRL_DDR DDRC
#define LCD_CS1 PC0
#define LCD_CS2 PC1
#define LCD_RW PC2
#define LCD_RS PC3

#define LCD_E_PORT PORTD
#define LCD_E_DDR DDRD
#define LCD_E PD3
#define LCD_RST PD2

#endif

// a { 1 }
#define X "{"
const char c = '{';
// The rows are 1, 2, 3 and 8, 255, 10 in decimal.
static const uint8_t a[2][3] PROGMEM = {
  {0x01, 2, 0b11}, /* 4 */ {010, 0xFFu, 1'0},
};

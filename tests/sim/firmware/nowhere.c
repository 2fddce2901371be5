/* Calls through a pointer into flash the program does not fill. */
typedef void (*action)(void);

int main(void) {
    volatile action go = (action)0x3000; /* a word address: byte 0x6000 */
    go();
    return 0;
}

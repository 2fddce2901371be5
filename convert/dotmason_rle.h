/* dotmason_rle.h: the decoder of the run-length encoded pictures Dotmason
 * writes with --compress rle. The stored bytes are a series of packets, each
 * a count byte C and what follows it:
 *   C = 0 to 127:   C + 1 literal bytes follow, copied as they are;
 *   C = 128 to 255: one byte follows, repeated C - 126 times (2 to 129).
 * On AVR the stored bytes are read from program memory with pgm_read_byte;
 * elsewhere from ordinary memory. The decoder allocates nothing and writes at
 * most outSize bytes; it returns how many it wrote, which is the picture's
 * decoded size for a whole, undamaged array. */
#ifndef DOTMASON_RLE_H
#define DOTMASON_RLE_H

#include <stddef.h>
#include <stdint.h>
#ifdef __AVR__
#include <avr/pgmspace.h>
#define DM_RLE_READ(p) pgm_read_byte(p)
#else
#define DM_RLE_READ(p) (*(p))
#endif

static inline size_t dm_rle_decode(const uint8_t* stored, size_t storedSize, uint8_t* out,
                                   size_t outSize) {
    size_t in = 0, done = 0;
    while (in < storedSize && done < outSize) {
        const uint8_t count = DM_RLE_READ(stored + in);
        ++in;
        size_t n = count; /* widened without a cast, which C++ warnings flag */
        if (count < 128) {
            n += 1;
            if (n > storedSize - in)
                n = storedSize - in;
            if (n > outSize - done)
                n = outSize - done;
            while (n-- > 0)
                out[done++] = DM_RLE_READ(stored + in++);
        } else if (in < storedSize) {
            const uint8_t value = DM_RLE_READ(stored + in);
            n -= 126;
            ++in;
            if (n > outSize - done)
                n = outSize - done;
            while (n-- > 0)
                out[done++] = value;
        }
    }
    return done;
}

#endif

#pragma once

#include "picture/Image.h"

#include <cstdint>
#include <random>

namespace dm::test {

// A black-and-white picture of random dots, one pixel in `darkOneIn` dark on
// the average; the same `start` gives the same picture, so a failure repeats.
inline Image dots(std::int32_t w, std::int32_t h, unsigned start, unsigned darkOneIn = 2) {
    std::minstd_rand random(start);
    Image picture(w, h);
    for (std::int32_t y = 0; y < h; ++y)
        for (std::int32_t x = 0; x < w; ++x)
            if (random() % darkOneIn == 0)
                picture.setPixel(x, y, kBlack);
    return picture;
}

} // namespace dm::test

#pragma once

#include "prepare/Grey.h"
#include "prepare/Prepare.h"

#include <cstdint>

namespace dm::prepare {

// Otsu's threshold of the rows: the level that splits its brightness levels
// into two classes of the largest variance between them. Where several
// levels do equally well, the middle one; a plane of one level gives 128.
int otsuThreshold(GreyRows rows);

// Where and in which colours the toned rows are drawn.
struct Ink {
    Image* picture;
    std::int32_t x = 0, y = 0; // top-left corner of the rows in the picture
    Color dark = kBlack, light = kWhite;
};

// Each pixel of the rows made dark or light: dark below the threshold
// without dithering, otherwise by the dither, whose mean stays at the
// threshold's level of 128 when the threshold is 128.
void tone(GreyRows rows, int threshold, Dither dither, Ink ink);

} // namespace dm::prepare

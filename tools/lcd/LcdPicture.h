#pragma once

#include "receiver/LcdLook.h"

#include <QImage>

#include <cstdint>
#include <string>
#include <vector>

namespace dm {

class Lcd;

// A copy of the display's pixels that another thread may read.
struct LcdPixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> on; // row by row, 1 for a pixel that is on
    std::uint64_t generation = 0;

    static LcdPixels of(const Lcd& lcd);
};

// The pixels in a look, each as a zoom x zoom square.
QImage lcdImage(const LcdPixels& pixels, const LcdLook& look, int zoom);

// Writes the pixels as a PNG, one pixel per pixel, on pixels black and off
// pixels white, beside the file first and then in its place, so a viewer
// never reads half a picture. Throws dm::Error naming the file.
void saveLcdPng(const LcdPixels& pixels, const std::string& path);

} // namespace dm

#pragma once

// The pictures of the picture-set benchmarks: icons of simple shapes (what a
// set of weather or battery symbols looks like), frames of an animation, and
// a dithered photo, where runs are few.

#include "Noise.h"
#include "picture/Image.h"
#include "prepare/Prepare.h"

#include <algorithm>
#include <cstdint>

namespace dm::bench {

// Icon `index` of a 32 x 32 set: a frame, a disc and a bar whose sizes and
// places follow the index, so that no two of the first thousand are alike.
inline Image iconPicture(int index, std::int32_t side = 32) {
    Image icon(side, side);
    const int r = 3 + index % 9;
    const int cx = 8 + index / 9 % 16, cy = 8 + index / 144 % 16;
    for (std::int32_t y = 0; y < side; ++y)
        for (std::int32_t x = 0; x < side; ++x) {
            const bool edge = x == 0 || y == 0 || x == side - 1 || y == side - 1;
            const bool disc = (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
            const bool bar = y >= side - 6 && y < side - 3 && x >= 3 && x < 3 + index % 26;
            if (edge || disc || bar)
                icon.setPixel(x, y, kBlack);
        }
    return icon;
}

// Frame `index` of a 128 x 64 animation: a ball crossing the screen above a
// ground line, and a counter of bars.
inline Image animationFrame(int index, std::int32_t width = 128, std::int32_t height = 64) {
    Image frame(width, height);
    const int cx = index * 3 % width, cy = 20 + index % 20;
    for (std::int32_t y = 0; y < height; ++y)
        for (std::int32_t x = 0; x < width; ++x) {
            const bool ball = (x - cx) * (x - cx) + (y - cy) * (y - cy) <= 64;
            const bool ground = y == height - 8;
            const bool bars = y >= height - 5 && x < (index % 32) * 4 && x % 4 != 3;
            if (ball || ground || bars)
                frame.setPixel(x, y, kBlack);
        }
    return frame;
}

// A photo-like picture (smooth tones, grain on every pixel) dithered with
// Floyd-Steinberg, as a photo for a display is.
inline Image ditheredPhoto(std::int32_t width, std::int32_t height, std::uint32_t start = 0) {
    Image photo(width, height);
    Noise noise(start);
    for (std::int32_t y = 0; y < height; ++y)
        for (std::int32_t x = 0; x < width; ++x) {
            const int grain = static_cast<int>(noise.bits(4)) - 8;
            const auto tone = [&](int v) {
                return static_cast<std::uint8_t>(std::clamp(v + grain, 0, 255));
            };
            photo.setPixel(x, y,
                           rgb(tone(x * 255 / width), tone(y * 255 / height),
                               tone((x + y) * 127 / (width + height) * 2)));
        }
    prepare::Options options;
    options.dither = prepare::Dither::FloydSteinberg;
    return prepare::prepare(photo, options);
}

} // namespace dm::bench

/*
 * Builds small pictures from literal colour lists and compares two pictures pixel by pixel, giving
 * a GoogleTest result that a test can assert on and that names the first difference.
 */
#pragma once

#include "picture/Image.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace dm::test {

// A picture from its pixels listed row by row from the top.
inline Image picture(std::int32_t w, std::int32_t h, std::initializer_list<Color> topDown) {
    Image image(w, h);
    auto it = topDown.begin();
    // The iterator is not checked against the end of the list, so topDown must hold at least w * h
    // colours.
    for (std::int32_t y = 0; y < h; ++y)
        for (std::int32_t x = 0; x < w; ++x)
            image.setPixel(x, y, *it++);
    return image;
}

inline ::testing::AssertionResult samePixels(const Image& got, const Image& want) {
    if (got.width() != want.width() || got.height() != want.height())
        return ::testing::AssertionFailure()
               << "size " << got.width() << " x " << got.height() << ", wanted " << want.width()
               << " x " << want.height();
    // The sizes are known to match by now, so each coordinate lies inside both pictures.
    for (std::int32_t y = 0; y < want.height(); ++y)
        for (std::int32_t x = 0; x < want.width(); ++x)
            if (got.pixel(x, y) != want.pixel(x, y))
                return ::testing::AssertionFailure()
                       << "pixel " << x << "," << y << " is " << std::hex << got.pixel(x, y)
                       << ", wanted " << want.pixel(x, y);
    return ::testing::AssertionSuccess();
}

} // namespace dm::test

/*
 * Draws small pictures through lcdPreview and checks the colours it gives back, then checks the
 * zoom that previewZoomThatFits settles on.
 */
#include "convert/LcdPreview.h"

#include <gtest/gtest.h>

namespace dm {
namespace {

TEST(LcdPreview, EachPixelBecomesASquareInTheLook) {
    Image pixels(2, 1);
    pixels.setPixel(0, 0, kBlack);
    for (const LcdLook& look : allLcdLooks()) {
        SCOPED_TRACE(look.name);
        const Image one = lcdPreview(pixels, look, 1, true); // no grid at 1x
        ASSERT_EQ(one.width(), 2);
        EXPECT_EQ(one.pixel(0, 0), look.pixel);
        EXPECT_EQ(one.pixel(1, 0), look.background);

        const Image big = lcdPreview(pixels, look, 4, false);
        ASSERT_EQ(big.width(), 8);
        ASSERT_EQ(big.height(), 4);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 8; ++x)
                ASSERT_EQ(big.pixel(x, y), x < 4 ? look.pixel : look.background) << x << "," << y;

        // The grid takes the last column and the last row of each 4 x 4 square: x 3 and 7, and y
        // 3. The points at x 0 and 6 keep their square's own colour.
        const Image grid = lcdPreview(pixels, look, 4, true);
        EXPECT_EQ(grid.pixel(0, 0), look.pixel);
        EXPECT_EQ(grid.pixel(6, 2), look.background);
        const Color line = grid.pixel(3, 0);
        EXPECT_NE(line, look.pixel);
        EXPECT_NE(line, look.background);
        EXPECT_EQ(grid.pixel(7, 1), line);
        EXPECT_EQ(grid.pixel(1, 3), line);
    }
    EXPECT_EQ(lcdPreview(pixels, kLcdLooks[0], 20, false).width(), 2 * kMaxPreviewZoom);
}

TEST(LcdPreview, LargePicturesAreDrawnAtTheLargestZoomThatFits) {
    EXPECT_EQ(previewZoomThatFits(128, 64, 8), 8);
    EXPECT_EQ(previewZoomThatFits(128, 64, 0), 1);
    // Zoom 4 makes 4096 x 4096 here, where 8 would make 8192 x 8192. The last case has that larger
    // size already at zoom 1 and still gets 1, the lowest zoom.
    EXPECT_EQ(previewZoomThatFits(1024, 1024, 8), 4);
    EXPECT_EQ(previewZoomThatFits(4096, 4096, 2), 1);
    EXPECT_EQ(previewZoomThatFits(8192, 8192, 3), 1);
}

} // namespace
} // namespace dm

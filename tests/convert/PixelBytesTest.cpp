#include "convert/PixelBytes.h"

#include <gtest/gtest.h>

#include <vector>

namespace dm {
namespace {

TEST(PixelBit, DarkBelowMiddleGreyWithBlueDecidingFirst) {
    struct Case {
        Color color;
        bool bit;
    } cases[] = {
        {kBlack, true},
        {kWhite, false},
        {rgb(128, 128, 128), false},
        {rgb(127, 127, 127), true},
        {rgb(127, 128, 128), true}, // blue and green at 128, red below
        {rgb(255, 255, 127), true}, // blue below 128 wins over bright red and green
        {rgb(255, 127, 128), true},
        {rgb(0, 0, 128), true},      // blue at 128, green below
        {rgb(255, 128, 128), false}, // blue and green at 128, red above
        {rgb(255, 0, 0), true},
        {rgb(0, 255, 0), true},
        {rgb(255, 255, 0), true},
        {rgb(0, 0, 255), false},
        {rgb(0, 255, 255), false},
        {0xFF000000 | kWhite, false}, // bits above the colour play no part
    };
    for (const Case& c : cases)
        EXPECT_EQ(pixelBit(c.color), c.bit) << std::hex << c.color;
}

TEST(PixelBytes, CountsRoundUp) {
    EXPECT_EQ(bandCount(0), 0);
    EXPECT_EQ(bandCount(8), 1);
    EXPECT_EQ(bandCount(10), 2);
    EXPECT_EQ(rowByteCount(0), 0);
    EXPECT_EQ(rowByteCount(9), 2);
    EXPECT_EQ(rowByteCount(16), 2);
}

TEST(PixelBytes, BandPutsTopRowInBitZeroAndPadsBelowThePicture) {
    Image picture(3, 10);
    for (int y = 0; y < 10; ++y)
        picture.setPixel(0, y, kBlack); // column 0 all dark
    picture.setPixel(1, 7, kBlack);     // bottom row of band 0
    picture.setPixel(2, 9, kBlack);     // second row of band 1
    std::vector<std::uint8_t> band(3);
    formBandBytes(picture, 0, band.data());
    EXPECT_EQ(band, (std::vector<std::uint8_t>{0xFF, 0x80, 0x00}));
    formBandBytes(picture, 1, band.data());
    EXPECT_EQ(band, (std::vector<std::uint8_t>{0x03, 0x00, 0x02}));
}

TEST(PixelBytes, RowPutsLeftColumnInBitSevenAndPadsPastTheEdge) {
    Image picture(12, 1);
    picture.setPixel(0, 0, kBlack);
    picture.setPixel(7, 0, kBlack);
    picture.setPixel(8, 0, kBlack);
    picture.setPixel(11, 0, kBlack);
    std::vector<std::uint8_t> row(2);
    formRowBytes(picture, 0, row.data());
    EXPECT_EQ(row, (std::vector<std::uint8_t>{0x81, 0x90}));
}

} // namespace
} // namespace dm

// Exported X bitmaps are read by Qt's own reader as the same pixels.

#include "convert/CSource.h"

#include "FormatCases.h"

#include <QImage>
#include <gtest/gtest.h>

namespace dm {
namespace {

TEST(XbmReadBack, QtReadsTheSamePixels) {
    for (const test::DarkPixels* pixels :
         {&test::kNineByThree, &test::kEightBySixteen, &test::kThirteenByTen}) {
        const Image picture = pixels->picture();
        const std::string text = xbmText(picture, {"logo", "logo.bmp"});
        // Naming the format keeps Qt from guessing it from the bytes.
        const QImage read =
            QImage::fromData(QByteArray(text.data(), qsizetype(text.size())), "XBM");
        // A failed read gives a null image. It and the sizes are asserted before the loop, since
        // pixelColor() is only defined inside the image; in the loop single mismatches are
        // reported and the test goes on.
        ASSERT_FALSE(read.isNull());
        ASSERT_EQ(read.width(), picture.width());
        ASSERT_EQ(read.height(), picture.height());
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                EXPECT_EQ(read.pixelColor(x, y) == Qt::black, picture.pixel(x, y) == kBlack)
                    << x << "," << y;
    }
}

} // namespace
} // namespace dm

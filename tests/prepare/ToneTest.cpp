#include "prepare/Prepare.h"

#include "Rows.h"

#include <gtest/gtest.h>

namespace {

using dm::prepare::Dither;
using dm::prepare::Fit;
using dm::prepare::Options;
using dm::prepare::prepare;

dm::Color grey(int level) {
    return dm::rgb(static_cast<std::uint8_t>(level), static_cast<std::uint8_t>(level),
                   static_cast<std::uint8_t>(level));
}

double lightShare(const dm::Image& picture) {
    std::int64_t light = 0;
    for (std::int32_t y = 0; y < picture.height(); ++y)
        for (std::int32_t x = 0; x < picture.width(); ++x)
            light += picture.pixel(x, y) == dm::kWhite;
    return static_cast<double>(light) / (std::int64_t{picture.width()} * picture.height());
}

TEST(PrepareDither, OrderedDitherOfFlatGreyGivesTheBayerPattern) {
    struct Case {
        Dither dither;
        int level;
        Rows tile;
    };
    const Case cases[] = {
        {Dither::Bayer4, 128, {".X.X", "X.X.", ".X.X", "X.X."}},
        {Dither::Bayer4, 64, {".X.X", "XXXX", ".X.X", "XXXX"}},
        {Dither::Bayer8, 128, {".X.X", "X.X.", ".X.X", "X.X."}},
    };
    for (const Case& c : cases) {
        Options options;
        options.dither = c.dither;
        const Rows rows = rowsOf(prepare(dm::Image(16, 16, grey(c.level)), options));
        for (std::size_t y = 0; y < rows.size(); ++y)
            EXPECT_EQ(rows[y], c.tile[y % 4] + c.tile[y % 4] + c.tile[y % 4] + c.tile[y % 4])
                << "level " << c.level << " row " << y;
    }
}

TEST(PrepareDither, ErrorDiffusionKeepsTheMeanOfFlatGrey) {
    // Atkinson drops a quarter of the error, so only its mid grey keeps the mean.
    const std::pair<Dither, int> cases[] = {
        {Dither::FloydSteinberg, 32},  {Dither::FloydSteinberg, 100}, {Dither::FloydSteinberg, 128},
        {Dither::FloydSteinberg, 200}, {Dither::FloydSteinberg, 230}, {Dither::Atkinson, 128},
    };
    for (const auto& [dither, level] : cases) {
        Options options;
        options.dither = dither;
        const dm::Image result = prepare(dm::Image(256, 256, grey(level)), options);
        EXPECT_NEAR(lightShare(result), level / 255.0, 0.01)
            << dm::prepare::ditherText(dither) << " level " << level;
    }
}

TEST(PrepareDither, DitheringLeavesThePaddingAndBlackAndWhitePicturesAlone) {
    const dm::Image drawing = pictureOf({"XX..", ".X.X"});
    for (const Dither dither :
         {Dither::FloydSteinberg, Dither::Atkinson, Dither::Bayer4, Dither::Bayer8}) {
        // A grey square fitted into a wider target: no error spills into the side bands.
        Options options{48, 16, Fit::Inside};
        options.dither = dither;
        for (const std::string& row : rowsOf(prepare(dm::Image(16, 16, grey(128)), options))) {
            EXPECT_EQ(row.substr(0, 16), std::string(16, '.')) << dm::prepare::ditherText(dither);
            EXPECT_EQ(row.substr(32), std::string(16, '.')) << dm::prepare::ditherText(dither);
        }
        // Pure black and white has nothing to dither.
        Options plain{16, 8, Fit::Stretch};
        Options dithered = plain;
        dithered.dither = dither;
        EXPECT_EQ(prepare(drawing, dithered), prepare(drawing, plain))
            << dm::prepare::ditherText(dither);
    }
}

} // namespace

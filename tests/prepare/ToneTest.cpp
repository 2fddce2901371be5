#include "prepare/Prepare.h"

#include "Rows.h"

#include <gtest/gtest.h>

#include <span>
#include <vector>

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

using Greys = std::vector<std::vector<int>>; // levels 0..255, row by row

dm::Image pictureOfGreys(const Greys& greys) {
    dm::Image picture(static_cast<std::int32_t>(greys.at(0).size()),
                      static_cast<std::int32_t>(greys.size()));
    for (std::size_t y = 0; y < greys.size(); ++y)
        for (std::size_t x = 0; x < greys[y].size(); ++x)
            picture.setPixel(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y),
                             grey(greys[y][x]));
    return picture;
}

Rows toned(const Greys& greys, Dither dither, int threshold) {
    Options options; // the picture keeps its size
    options.dither = dither;
    options.threshold = threshold;
    return rowsOf(prepare(pictureOfGreys(greys), options));
}

// A share of a pixel's error for the neighbour dx, dy from it, in parts of
// the kernel's divisor.
struct Share {
    int dx, dy, parts;
};
constexpr Share kFloydSteinberg[] = {{1, 0, 7}, {-1, 1, 3}, {0, 1, 5}, {1, 1, 1}}; // 16ths
constexpr Share kAtkinson[] = {{1, 0, 1}, {2, 0, 1}, {-1, 1, 1},
                               {0, 1, 1}, {1, 1, 1}, {0, 2, 1}}; // 8ths

long long floorDiv(long long a, long long b) {
    return a / b - (a % b != 0 && (a < 0) != (b < 0));
}

// Error diffusion read straight from its definition, in 1/256 of a level: a
// pixel is its grey plus the shares of error it was given (their sum divided
// by the divisor, rounded down); it turns dark below the threshold, and its
// error is its value less black or white. Rows run left to right and right to
// left in turn, the kernel mirrored; shares that fall outside are lost.
Rows diffusedByHand(const Greys& greys, int threshold, std::span<const Share> kernel, int divisor) {
    const int h = static_cast<int>(greys.size()), w = static_cast<int>(greys[0].size());
    std::vector<std::vector<long long>> given(greys.size(),
                                              std::vector<long long>(greys[0].size()));
    Rows rows(greys.size(), std::string(greys[0].size(), '?'));
    for (int y = 0; y < h; ++y) {
        const int dir = y % 2 == 0 ? 1 : -1;
        for (int i = 0; i < w; ++i) {
            const int x = dir > 0 ? i : w - 1 - i;
            const long long value = greys[y][x] * 256LL + floorDiv(given[y][x], divisor);
            const bool dark = value < threshold * 256LL;
            rows[y][x] = dark ? 'X' : '.';
            const long long error = dark ? value : value - 255 * 256;
            for (const Share& s : kernel) {
                const int nx = x + dir * s.dx, ny = y + s.dy;
                if (nx >= 0 && nx < w && ny < h)
                    given[ny][nx] += s.parts * error;
            }
        }
    }
    return rows;
}

// Small ramps across, down and along the diagonal, and a ramp of few levels.
std::vector<Greys> ramps() {
    std::vector<Greys> all;
    const auto ramp = [](int w, int h, auto level) {
        Greys g(static_cast<std::size_t>(h), std::vector<int>(static_cast<std::size_t>(w)));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                g[y][x] = level(x, y);
        return g;
    };
    all.push_back(ramp(17, 6, [](int x, int) { return x * 255 / 16; }));
    all.push_back(ramp(5, 12, [](int, int y) { return y * 255 / 11; }));
    all.push_back(ramp(9, 9, [](int x, int y) { return (x + y) * 255 / 16; }));
    all.push_back(ramp(11, 4, [](int x, int y) { return 96 + 3 * x + 5 * y; }));
    return all;
}

TEST(PrepareDither, ErrorDiffusionOfARowIsWorkedOutByHand) {
    // Four pixels of level 100 (25600) against 128 (32768), left to right:
    // Floyd-Steinberg passes 7/16 on: 25600 dark, error 25600; 25600 + 11200
    // = 36800 light, error -28480; 25600 - 12460 = 13140 dark; 25600 + 5748
    // = 31348 dark. Atkinson passes 1/8 to each of the next two: 25600 dark;
    // + 3200 dark; + 6800 = 32400 dark; + 7650 = 33250 light.
    const Greys row = {{100, 100, 100, 100}};
    EXPECT_EQ(toned(row, Dither::FloydSteinberg, 128), (Rows{"X.XX"}));
    EXPECT_EQ(toned(row, Dither::Atkinson, 128), (Rows{"XXX."}));
}

TEST(PrepareDither, ErrorDiffusionOfRampsFollowsItsKernel) {
    for (const Greys& greys : ramps())
        for (const int threshold : {128, 90, 200}) {
            EXPECT_EQ(toned(greys, Dither::FloydSteinberg, threshold),
                      diffusedByHand(greys, threshold, kFloydSteinberg, 16))
                << greys[0].size() << "x" << greys.size() << " threshold " << threshold;
            EXPECT_EQ(toned(greys, Dither::Atkinson, threshold),
                      diffusedByHand(greys, threshold, kAtkinson, 8))
                << greys[0].size() << "x" << greys.size() << " threshold " << threshold;
        }
}

TEST(PrepareDither, EachBayerCellTurnsLightAtItsOwnGrey) {
    // Cell i of n x n turns light from (i + 1/2) / n^2 of white, rounded up to
    // a level: 8 + 16 i for 4 x 4, 2 + 4 i for 8 x 8; the threshold moves
    // every cell by its distance from 128.
    const std::vector<std::vector<int>> bayer4 = {
        {0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    const std::vector<std::vector<int>> bayer8 = {
        {0, 32, 8, 40, 2, 34, 10, 42},  {48, 16, 56, 24, 50, 18, 58, 26},
        {12, 44, 4, 36, 14, 46, 6, 38}, {60, 28, 52, 20, 62, 30, 54, 22},
        {3, 35, 11, 43, 1, 33, 9, 41},  {51, 19, 59, 27, 49, 17, 57, 25},
        {15, 47, 7, 39, 13, 45, 5, 37}, {63, 31, 55, 23, 61, 29, 53, 21}};
    const struct {
        Dither dither;
        const std::vector<std::vector<int>>& cells;
        int first, step; // the grey at which cell 0 turns light, and the next cell's distance
    } cases[] = {{Dither::Bayer4, bayer4, 8, 16}, {Dither::Bayer8, bayer8, 2, 4}};
    for (const auto& c : cases)
        for (const int threshold : {128, 100}) {
            for (int level = 0; level < 256; ++level) {
                const Greys flat(8, std::vector<int>(8, level));
                Rows expected(8, std::string(8, '?'));
                for (std::size_t y = 0; y < 8; ++y)
                    for (std::size_t x = 0; x < 8; ++x) {
                        const int cell = c.cells[y % c.cells.size()][x % c.cells.size()];
                        const int lightFrom = c.first + c.step * cell + threshold - 128;
                        expected[y][x] = level < lightFrom ? 'X' : '.';
                    }
                ASSERT_EQ(toned(flat, c.dither, threshold), expected)
                    << dm::prepare::ditherText(c.dither) << " level " << level << " threshold "
                    << threshold;
            }
        }
}

} // namespace

/*
 * Runs small pictures through prepare and compares the black and white result with one worked out
 * by hand. Many of the pictures are written as text, X for dark and a dot for light, built by
 * pictureOf and read back by rowsOf, so an expected result can be seen in the code. The tests take
 * the steps one at a time: brightness and threshold, turning and flipping, sizing into a target,
 * and the checks and text forms of the options. The numbers beside the sizing cases are grey
 * levels just above or below the threshold, which makes a small error in averaging visible.
 */
#include "prepare/Prepare.h"

#include "Rows.h"
#include "base/Error.h"
#include "prepare/Grey.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using dm::prepare::Dither;
using dm::prepare::Fit;
using dm::prepare::Options;
using dm::prepare::prepare;

// Brightness is (299 red + 587 green + 114 blue) / 1000, rounded down, and a pixel is dark when
// that is strictly less than the threshold. Pure blue gives 29070 / 1000 = 29, so it is light at
// 29 and dark at 30. It follows that threshold 0 makes nothing dark, not even black, and that 255
// leaves white light.
TEST(PrepareTone, PixelIsDarkBelowTheThresholdByWeightedBrightness) {
    struct Case {
        dm::Color colour;
        int threshold;
        bool dark;
    };
    const Case cases[] = {
        {dm::rgb(127, 127, 127), 128, true},
        {dm::rgb(128, 128, 128), 128, false},
        {dm::rgb(0, 0, 255), 128, true}, // pure blue is dark: brightness 29
        {dm::rgb(0, 0, 255), 29, false},
        {dm::rgb(0, 0, 255), 30, true},
        {dm::rgb(255, 255, 0), 128, false}, // yellow is light: brightness 225
        {dm::rgb(255, 255, 0), 226, true},
        {dm::rgb(1, 0, 0), 1, true}, // 299 / 1000 rounds down to 0
        {dm::kBlack, 0, false},
        {dm::kWhite, 255, false},
        {dm::rgb(254, 254, 254), 255, true},
    };
    for (const Case& c : cases) {
        Options options;
        options.threshold = c.threshold;
        const dm::Image result = prepare(dm::Image(2, 1, c.colour), options);
        const dm::Color expected = c.dark ? dm::kBlack : dm::kWhite;
        EXPECT_EQ(result, dm::Image(2, 1, expected))
            << std::hex << "colour " << c.colour << std::dec << " threshold " << c.threshold;
    }
}

// The grey level is the brightness in steps of 1/256: white gives 255000 * 256 / 1000 = 65280,
// which is 255 * 256. The largest product is 65280000 and fits in 32 bits.
TEST(PrepareTone, GreyLevelIsTheWeightedBrightnessOfEveryColourExactly) {
    std::uint32_t wrong = 0, first = 0;
    for (dm::Color c = 0; c <= 0xFFFFFF; ++c) {
        const std::uint32_t sum =
            299u * dm::redOf(c) + 587u * dm::greenOf(c) + 114u * dm::blueOf(c);
        // Mismatches are counted and the first is remembered, with one expectation after the loop,
        // because a separate one for each of the 16777216 colours would be slow and could flood
        // the output. The counter moves only when the levels differ.
        if (dm::prepare::greyOf(c) != sum * 256 / 1000 && wrong++ == 0)
            first = c;
    }
    EXPECT_EQ(wrong, 0u) << "first at " << std::hex << first;
}

TEST(PrepareTone, InvertSwapsEveryPixelOfTheResultIncludingThePadding) {
    const dm::Image picture = pictureOf({"XX.", "X.."});
    // The 6 x 6 target holds a picture of 6 x 4, which leaves a white row above and below that
    // must turn black. The last case shows that inverting comes after dithering: the pattern of
    // dots is the same, with its colours exchanged.
    for (const Options base :
         {Options{}, Options{6, 6, Fit::Inside}, Options{.dither = Dither::Atkinson}}) {
        Options inverted = base;
        inverted.invert = true;
        Rows expected = rowsOf(prepare(picture, base));
        for (std::string& row : expected)
            for (char& c : row)
                c = c == 'X' ? '.' : 'X';
        EXPECT_EQ(rowsOf(prepare(picture, inverted)), expected);
    }
}

TEST(PrepareOrientation, RotatesClockwiseThenFlips) {
    struct Case {
        int rotate;
        bool flipH, flipV;
        Rows expected;
    };
    // The picture has no symmetry, so each of the eight possible positions looks different. The
    // order of the steps shows at 90 with a horizontal flip: turning first gives "X.", "X.", "..",
    // while flipping first would give "..", ".X", ".X".
    const Rows picture{"XX.", "..."};
    const Case cases[] = {
        {0, false, false, {"XX.", "..."}},     {90, false, false, {".X", ".X", ".."}},
        {180, false, false, {"...", ".XX"}},   {270, false, false, {"..", "X.", "X."}},
        {0, true, false, {".XX", "..."}},      {0, false, true, {"...", "XX."}},
        {0, true, true, {"...", ".XX"}},       {90, true, false, {"X.", "X.", ".."}},
        {90, false, true, {"..", ".X", ".X"}}, {270, true, true, {".X", ".X", ".."}},
    };
    for (const Case& c : cases) {
        Options options;
        options.rotate = c.rotate;
        options.flipHorizontal = c.flipH;
        options.flipVertical = c.flipV;
        EXPECT_EQ(rowsOf(prepare(pictureOf(picture), options)), c.expected)
            << c.rotate << " h " << c.flipH << " v " << c.flipV;
    }
}

// Inside keeps the whole picture and pads it, Fill covers the target and cuts what sticks out,
// Stretch ignores the proportions. Space that cannot be split evenly goes to the right: one column
// in a width of 4 has 3 to spare and lands in column 1. Fill cuts whole source pixels before it
// enlarges: of "X.", "XX" for a 4 x 2 target the upper row alone is kept and doubled, so the
// second row of X does not appear.
TEST(PrepareFit, PlacesThePictureInTheTargetExactly) {
    struct Case {
        Rows picture;
        Fit fit;
        std::int32_t width, height;
        Rows expected;
    };
    const Case cases[] = {
        // A black-and-white picture is enlarged with hard edges, centred on white.
        {{"X."}, Fit::Inside, 4, 4, {"....", "XX..", "XX..", "...."}},
        {{"X", "."}, Fit::Inside, 4, 2, {".X..", "...."}},
        {{"X.X"}, Fit::Fill, 1, 1, {"."}},          // the centre column
        {{"X", "X", "."}, Fit::Fill, 2, 1, {"XX"}}, // the centre row
        {{"X.", "XX"}, Fit::Fill, 4, 2, {"XX..", "XX.."}},
        {{"X.X"}, Fit::Stretch, 3, 2, {"X.X", "X.X"}},
        {{"X."}, Fit::Stretch, 4, 1, {"XX.."}},
        // Two thirds black averages to dark; a third to light.
        {{"X.X"}, Fit::Inside, 1, 1, {"X"}},
        {{".X."}, Fit::Inside, 1, 1, {"."}},
    };
    for (const Case& c : cases) {
        Options options;
        options.width = c.width;
        options.height = c.height;
        options.fit = c.fit;
        EXPECT_EQ(rowsOf(prepare(pictureOf(c.picture), options)), c.expected)
            << dm::prepare::fitText(c.fit) << " " << c.width << "x" << c.height << " of "
            << c.picture[0];
    }
}

TEST(PrepareFit, ShrinkingAveragesACheckerboardToMidGrey) {
    dm::Image board(64, 32);
    for (std::int32_t y = 0; y < board.height(); ++y)
        for (std::int32_t x = 0; x < board.width(); ++x)
            board.setPixel(x, y, (x + y) % 2 ? dm::kBlack : dm::kWhite);
    // Mid grey (127.5) is dark at 128 and light at 127, everywhere.
    Options options{32, 16, Fit::Stretch};
    EXPECT_EQ(prepare(board, options), dm::Image(32, 16, dm::kBlack));
    options.threshold = 127;
    EXPECT_EQ(prepare(board, options), dm::Image(32, 16, dm::kWhite));
    // Fractional cover: 3 columns into 2 weighs the middle one half to each side.
    options = {2, 1, Fit::Stretch};
    options.threshold = 86;
    // Each half covers 1.5 columns: one black and half of the white one, so (0 * 1 + 255 * 0.5) /
    // 1.5 = 85. At threshold 86 that is dark, and at 85 it is light because equal does not count
    // as below.
    EXPECT_EQ(rowsOf(prepare(pictureOf({"X.X"}), options)), Rows{"XX"}); // 85 each
    options.threshold = 85;
    EXPECT_EQ(rowsOf(prepare(pictureOf({"X.X"}), options)), Rows{".."});
}

TEST(PrepareFit, SizingAfterATurnMatchesSizingTheTurnedPicture) {
    // Grey detail that every step sees: a turned picture goes through the grey
    // plane, an upright one is sized straight from its colours.
    dm::Image picture(90, 50), turned(50, 90);
    for (std::int32_t y = 0; y < picture.height(); ++y)
        for (std::int32_t x = 0; x < picture.width(); ++x) {
            const auto level = static_cast<std::uint8_t>((x * 37 + y * y * 11) % 256);
            picture.setPixel(x, y, dm::rgb(level, static_cast<std::uint8_t>(255 - level), 90));
            // This is the clockwise turn done by hand: the top left pixel of the 90 x 50 picture
            // goes to column 49 of row 0.
            turned.setPixel(picture.height() - 1 - y, x, picture.pixel(x, y));
        }
    for (Options upright : {Options{32, 20, Fit::Inside}, Options{13, 40, Fit::Fill},
                            Options{120, 7, Fit::Stretch}}) {
        // Error diffusion passes the remainder of each pixel on to its neighbours, so even a
        // slight difference in grey between the two ways tends to change dots further on, where a
        // plain threshold would hide it.
        upright.dither = Dither::FloydSteinberg;
        Options rotated = upright;
        rotated.rotate = 90;
        EXPECT_EQ(prepare(picture, rotated), prepare(turned, upright))
            << upright.width << "x" << upright.height;
    }
}

TEST(PrepareFit, EnlargesGreyPicturesSmoothly) {
    // Dark grey beside white, enlarged 4 times: the columns between blend.
    const dm::Color grey = dm::rgb(60, 60, 60);
    // A result column is blended by the place of its centre in the source: the third lies at 2.5 /
    // 4 - 0.5 = 0.125 between the two pixels, which gives 60 + 0.125 * 195, about 84. The outer
    // columns fall beyond the source centres and keep the plain edge colours.
    Options options{8, 1, Fit::Stretch};
    // Brightness 60, 60, 84, 133, 182, 231, 255, 255; nearest would give 4 and 4.
    options.threshold = 80;
    EXPECT_EQ(rowsOf(prepare(pictureOf({"g."}, grey), options)), Rows{"XX......"});
    options.threshold = 200;
    EXPECT_EQ(rowsOf(prepare(pictureOf({"g."}, grey), options)), Rows{"XXXXX..."});
}

TEST(PrepareTone, AutoThresholdSplitsTheTwoLevelsOfThePicture) {
    const dm::Color light = dm::rgb(200, 200, 200), lighter = dm::rgb(240, 240, 240);
    // The letters merely set the size, as the four pixels are replaced right after.
    dm::Image picture = pictureOf({"ab", "ba"});
    picture.setPixel(0, 0, light), picture.setPixel(1, 1, light);
    picture.setPixel(1, 0, lighter), picture.setPixel(0, 1, lighter);
    Options options;
    // With this fixed threshold both levels would be light, so the expected pattern can come only
    // from the automatic one.
    options.threshold = 10;
    options.autoThreshold = true;
    int used = 0;
    EXPECT_EQ(rowsOf(prepare(picture, options, used)), (Rows{"X.", ".X"}));
    EXPECT_EQ(used, 220); // the middle of 201..240, which all split the levels alike
    prepare(dm::Image(3, 3, light), options, used);
    EXPECT_EQ(used, 128); // one level: nothing to split
}

// The designated values leave the other options at their defaults, so each such case has one thing
// wrong. A width of 0 beside a real height is refused, not taken as a wish to keep the size. Only
// the start of the message is compared, as the text may go on with the limits.
TEST(PrepareOptions, OutOfRangeValuesAreRefusedByName) {
    struct Case {
        Options options;
        const char* message;
    };
    const Case cases[] = {
        {{0, 64}, "Target size 0 x 64 is not valid"},
        {{-1, -1}, "Target size -1 x -1 is not valid"},
        {{40000, 8}, "Picture of 40000 x 8 pixels is too large"},
        {{.rotate = 45}, "Rotation 45 is not 0, 90, 180 or 270"},
        {{.threshold = 256}, "Threshold 256 is not between 0 and 255"},
        {{.threshold = -1}, "Threshold -1 is not between 0 and 255"},
    };
    for (const Case& c : cases) {
        try {
            prepare(dm::Image(2, 2), c.options);
            // Names the message that was expected, which tells the cases apart when one is
            // accepted by mistake.
            ADD_FAILURE() << "accepted: " << c.message;
        } catch (const dm::Error& e) {
            EXPECT_THAT(e.what(), testing::StartsWith(c.message));
        }
    }
}

TEST(PrepareOptions, TextFormsReadBackWhatTheyWrite) {
    for (const Fit fit : {Fit::Inside, Fit::Fill, Fit::Stretch})
        EXPECT_EQ(dm::prepare::fitFromText(dm::prepare::fitText(fit)), fit);
    for (const Dither d :
         {Dither::None, Dither::FloydSteinberg, Dither::Atkinson, Dither::Bayer4, Dither::Bayer8})
        EXPECT_EQ(dm::prepare::ditherFromText(dm::prepare::ditherText(d)), d);
    // Capitals are accepted when a name is read.
    EXPECT_EQ(dm::prepare::ditherFromText("Floyd-Steinberg"), Dither::FloydSteinberg);
    EXPECT_EQ(dm::prepare::rotateFromText("270"), 270);
    // The whole message is fixed here because it lists the choices a user has; the two below only
    // need to quote the text that was refused.
    EXPECT_THAT([] { dm::prepare::fitFromText("crop"); },
                testing::ThrowsMessage<dm::Error>(
                    testing::StrEq("Unknown fit \"crop\" (inside, fill or stretch)")));
    EXPECT_THAT([] { dm::prepare::ditherFromText("bayer16"); },
                testing::ThrowsMessage<dm::Error>(testing::HasSubstr("\"bayer16\"")));
    EXPECT_THAT([] { dm::prepare::rotateFromText("-90"); },
                testing::ThrowsMessage<dm::Error>(testing::HasSubstr("\"-90\"")));
}

TEST(PrepareOptions, KeepingTheSizeFollowsTheRotation) {
    // Without a target the sides swap with the quarter turn, 3 x 2 to 2 x 3. A given target
    // describes the finished picture and is not swapped. The second options value is filled by
    // position, so it depends on the rotation being the fourth member.
    const dm::prepare::Size turned = dm::prepare::resultSize(3, 2, {.rotate = 90});
    EXPECT_EQ(std::pair(turned.width, turned.height), std::pair(2, 3));
    const dm::prepare::Size target = dm::prepare::resultSize(3, 2, {128, 64, Fit::Fill, 90});
    EXPECT_EQ(std::pair(target.width, target.height), std::pair(128, 64));
    // An empty picture has nothing to scale and still gives the full target, all of it white
    // padding.
    EXPECT_EQ(prepare(dm::Image(), Options{4, 2}), dm::Image(4, 2, dm::kWhite));
}

} // namespace

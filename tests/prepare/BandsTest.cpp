/*
 * Checks that preparing a picture row by row gives the same pixels and the same threshold as
 * preparing it whole. Random pictures and options go both ways: prepare sees the entire image,
 * while PreparedRows draws its input from a source that imitates a file and reports misuse. The
 * source also counts how often it is opened, which bounds the number of passes. A second test
 * settles which options can be handled in rows at all, depending on whether the source can deliver
 * its bottom row first.
 */
#include "prepare/Prepare.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using dm::prepare::Dither;
using dm::prepare::Fit;
using dm::prepare::Options;

// Rows as a file gives them: each in the one buffer, which is spoilt before
// the next row is put in, and counted, so that a row used after the next one
// was asked for, or a row read twice in one pass, shows.
class FileLikeRows : public dm::ColorRows {
public:
    // Keeps references to the picture and the counter, so both must outlive it. Counting happens
    // on construction, and each pass over the file makes a new object.
    FileLikeRows(const dm::Image& picture, int& opened)
        : picture_(picture), row_(static_cast<std::size_t>(picture.width())) {
        ++opened;
    }
    std::int32_t width() const override { return picture_.width(); }
    std::int32_t height() const override { return picture_.height(); }
    bool oneBitFile() const override { return picture_.form().bitCount == 1; }
    bool canComeFromBottom() const override { return true; }
    // The direction has to be chosen before the first row, as a turn in the middle would repeat
    // some rows and miss others.
    void fromBottom() override {
        EXPECT_EQ(at_, 0) << "turned after a row was read";
        bottomFirst_ = true;
    }
    const dm::Color* next() override {
        // This records the failure and goes on, so the position is then held to the last row.
        // Without that limit a caller asking too often would read outside the picture.
        EXPECT_LT(at_, picture_.height()) << "a row past the last one";
        std::fill(row_.begin(), row_.end(), 0x123456);
        const std::int32_t y = std::min(at_++, picture_.height() - 1);
        // With 10 rows taken from the bottom, the first call gives row 9 and the last one row 0.
        const dm::Color* in = picture_.row(bottomFirst_ ? picture_.height() - 1 - y : y);
        std::copy(in, in + picture_.width(), row_.begin());
        return row_.data();
    }

private:
    const dm::Image& picture_;
    std::vector<dm::Color> row_;
    std::int32_t at_ = 0;
    bool bottomFirst_ = false;
};

dm::Image randomPicture(std::minstd_rand& random) {
    const auto side = [&] { return static_cast<std::int32_t>(1 + random() % 70); };
    dm::Image picture(side(), side());
    // Kinds 2 and 3 both draw black and white from the low bit of v. They differ in the form set
    // below, which is what makes oneBitFile answer true for kind 3.
    const unsigned kind = random() % 4; // colours, greys, black and white, a 1-bit file
    for (std::int32_t y = 0; y < picture.height(); ++y)
        for (std::int32_t x = 0; x < picture.width(); ++x) {
            const auto v = static_cast<std::uint8_t>(random());
            picture.setPixel(x, y,
                             kind == 0   ? static_cast<dm::Color>(random()) & 0xFFFFFF
                             : kind == 1 ? dm::rgb(v, v, v)
                             : v & 1     ? dm::kBlack
                                         : dm::kWhite);
        }
    if (kind == 3) {
        dm::PictureForm form;
        form.bitCount = 1;
        form.palette = {dm::kBlack, dm::kWhite};
        picture.setForm(form);
    }
    return picture;
}

// About one round in four keeps the picture's own size. A rotation is not drawn, since it cannot
// be done in rows, but a vertical flip is, because the source can come from the bottom.
Options randomOptions(std::minstd_rand& random) {
    Options o;
    if (random() % 4 != 0) {
        o.width = static_cast<std::int32_t>(1 + random() % 90);
        o.height = static_cast<std::int32_t>(1 + random() % 90);
        // The casts cover the values 0 to 2 here and 0 to 4 for the dither, so an enumerator added
        // behind those would not be tried until the divisor grows.
        o.fit = static_cast<Fit>(random() % 3);
    }
    o.flipHorizontal = random() % 3 == 0;
    o.flipVertical = random() % 3 == 0;
    o.threshold = static_cast<int>(random() % 256);
    o.autoThreshold = random() % 3 == 0;
    o.dither = static_cast<Dither>(random() % 5);
    o.invert = random() % 2 == 0;
    return o;
}

std::string describe(const dm::Image& picture, const Options& o) {
    return std::to_string(picture.width()) + "x" + std::to_string(picture.height()) + " to " +
           std::to_string(o.width) + "x" + std::to_string(o.height) + " fit " +
           std::string(dm::prepare::fitText(o.fit)) + " threshold " +
           (o.autoThreshold ? "auto" : std::to_string(o.threshold)) + " " +
           std::string(dm::prepare::ditherText(o.dither)) + (o.invert ? " inverted" : "") +
           (o.flipHorizontal ? " mirrored" : "") + (o.flipVertical ? " upside down" : "");
}

TEST(PrepareInRows, RowsFromAFileGiveThePictureThatPreparingItWholeGives) {
    // The fixed seed makes a failing round repeat. Adding or removing a draw anywhere changes all
    // the rounds after it.
    std::minstd_rand random(20270102);
    for (int round = 0; round < 600; ++round) {
        const dm::Image picture = randomPicture(random);
        const Options options = randomOptions(random);
        int probed = 0;
        // The probe has a counter of its own, so that opening it is not charged to the passes
        // counted below.
        ASSERT_TRUE(dm::prepare::preparesInRows(options, FileLikeRows(picture, probed)));
        int wholeThreshold = 0;
        const dm::Image whole = dm::prepare::prepare(picture, options, wholeThreshold);
        int opened = 0;
        // Sized rows kept between the passes of Otsu's threshold, or read again.
        const std::uint64_t keep = random() % 2 ? dm::prepare::PreparedRows::kKeepSized : 0;
        dm::prepare::PreparedRows rows(
            [&] { return std::make_unique<FileLikeRows>(picture, opened); }, options, keep);
        // The sizes must agree before any rows are compared, because the comparison reads
        // whole.width() colours from each.
        ASSERT_EQ(rows.width(), whole.width()) << describe(picture, options);
        ASSERT_EQ(rows.height(), whole.height()) << describe(picture, options);
        bool same = true;
        for (std::int32_t y = 0; y < whole.height(); ++y) {
            const dm::Color* row = rows.next();
            // Each row is compared before the next is asked for, as its memory may be used again.
            // After a mismatch the comparison is skipped but the rows are still drawn to the end.
            same = same && std::equal(row, row + whole.width(), whole.row(y));
        }
        EXPECT_TRUE(same) << describe(picture, options);
        // Asked for once the rows have been drawn, and expected to be the value that the whole
        // preparation reported.
        EXPECT_EQ(rows.threshold(), wholeThreshold) << describe(picture, options);
        // Read once, twice for Otsu's threshold or a picture to enlarge, never more.
        EXPECT_LE(opened,
                  1 + options.autoThreshold +
                      (options.width > picture.width() || options.height > picture.height()))
            << describe(picture, options);
    }
}

// Rows that can only come top first, as a PNG's.
class TopFirstRows : public dm::ImageRows {
public:
    using ImageRows::ImageRows;
    bool canComeFromBottom() const override { return false; }
};

TEST(PrepareInRows, TurningAndAVerticalMirrorNeedTheWholePicture) {
    // Asked without rows, the answer rests on the options alone, and a vertical flip is then
    // refused. Passing the rows as well lets a source that can start at the bottom change that
    // answer.
    EXPECT_TRUE(dm::prepare::preparesInRows(Options{128, 64, Fit::Fill}));
    EXPECT_TRUE(dm::prepare::preparesInRows(Options{.flipHorizontal = true}));
    for (const Options& o :
         {Options{.rotate = 90}, Options{.rotate = 180}, Options{.flipVertical = true},
          Options{.flipHorizontal = true, .flipVertical = true}})
        EXPECT_FALSE(dm::prepare::preparesInRows(o));
    // Upside down from rows that can come bottom row first, as an uncompressed BMP's.
    const dm::Image picture(3, 2);
    const Options upsideDown{.flipVertical = true};
    EXPECT_TRUE(dm::prepare::preparesInRows(upsideDown, dm::ImageRows(picture)));
    EXPECT_FALSE(dm::prepare::preparesInRows(upsideDown, TopFirstRows(picture)));
    // Rows from the bottom help with the flip but not with the quarter turn, for which one result
    // row needs a pixel of every source row.
    EXPECT_FALSE(dm::prepare::preparesInRows(Options{.rotate = 90, .flipVertical = true},
                                             dm::ImageRows(picture)));
}

} // namespace

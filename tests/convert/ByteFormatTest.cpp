/*
 * Converts small pictures to packed bytes and back in each of the byte formats and compares both
 * directions with a table of known bytes. The known bytes pin down the layout itself, which a
 * round trip alone would not. Further tests tie each format to its twin with the bits swapped and
 * check how wrong byte counts are handled.
 */
#include "convert/ByteFormat.h"

#include "FormatCases.h"
#include "base/Error.h"
#include "convert/PixelBytes.h"

#include <gtest/gtest.h>

namespace dm {
namespace {

TEST(ByteFormat, FormsKnownBytesAndReadsThemBack) {
    for (const test::FormatCase& c : test::kFormatCases) {
        SCOPED_TRACE(c.label());
        const Image picture = c.pixels->picture();
        EXPECT_EQ(formatByteCount(c.format, picture.width(), picture.height()),
                  static_cast<std::int64_t>(c.count));
        EXPECT_EQ(pictureBytes(picture, c.format), c.bytes());
        const auto bytes = c.bytes();
        EXPECT_EQ(pictureFromBytes(bytes.data(), bytes.size(), picture.width(), picture.height(),
                                   c.format),
                  picture);
    }
}

TEST(ByteFormat, SwappingTheBitsGivesTheTwin) {
    const Image picture = test::kThirteenByTen.picture();
    for (const Choice<ByteFormat>& name : kByteFormats) {
        // Reversing the bits inside each byte must give exactly the twin's bytes, so the order of
        // the bytes is the same in both formats.
        auto bytes = pictureBytes(picture, name.value);
        reverseBits(bytes.data(), bytes.size());
        EXPECT_EQ(bytes, pictureBytes(picture, bitSwapped(name.value))) << name.key;
        EXPECT_EQ(bitSwapped(bitSwapped(name.value)), name.value);
        EXPECT_EQ(formatFromKey(name.key), name.value);
    }
    EXPECT_EQ(formatFromKey("vertical"), std::nullopt);
    EXPECT_EQ(formatOfLayout(Layout::Vertical), ByteFormat::VerticalPages);
    EXPECT_EQ(formatOfLayout(Layout::Horizontal), ByteFormat::HorizontalMsb);
}

TEST(ByteFormat, TooFewBytesAreRefusedAndExtraOnesIgnored) {
    const std::vector<std::uint8_t> bytes(7, 0xFF);
    try {
        // A row of 9 pixels takes two bytes, so 3 rows need 6. Only 5 of the 7 bytes are offered
        // here; below all 7 are, and the last one is ignored.
        pictureFromBytes(bytes.data(), 5, 9, 3, ByteFormat::HorizontalMsb);
        FAIL() << "five bytes made a 9 x 3 picture";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "File has 5 bytes, a 9 x 3 picture needs 6");
    }
    const Image picture = pictureFromBytes(bytes.data(), 7, 9, 3, ByteFormat::HorizontalMsb);
    EXPECT_EQ(picture, Image(9, 3, kBlack));
}

} // namespace
} // namespace dm

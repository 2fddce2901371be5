#include "convert/ImportSize.h"
#include "picture/Image.h"

#include <gtest/gtest.h>

namespace {

using dm::ByteFormat;
using dm::SizeWxH;

TEST(ImportSizeTest, OffersTheLastConversionWhenItsBytesAreThese) {
    const struct {
        std::int64_t count;
        ByteFormat format;
        SizeWxH last;
        std::int32_t width;
        SizeWxH offered;
    } cases[] = {
        // The stream of the last 128 x 64 conversion, in either layout.
        {1024, ByteFormat::VerticalPages, {128, 64}, 256, {128, 64}},
        {1024, ByteFormat::HorizontalMsb, {128, 64}, 256, {128, 64}},
        // Another count: as many rows as the bytes fill at the picture's width.
        {1024, ByteFormat::VerticalPages, {128, 32}, 256, {256, 32}},
        {1030, ByteFormat::HorizontalLsb, {128, 32}, 256, {256, 32}},
        {1024, ByteFormat::VerticalPagesMsb, {}, 100, {100, 80}},
        {7, ByteFormat::HorizontalMsb, {}, 9, {9, 3}},
        // Too few for one row or band of that width: fewer columns.
        {7, ByteFormat::VerticalPages, {128, 64}, 128, {7, 8}},
        {3, ByteFormat::HorizontalMsb, {}, 256, {24, 1}},
        {0, ByteFormat::HorizontalMsb, {}, 256, {1, 1}},
        // Never past the largest side a picture may have.
        {1 << 20, ByteFormat::HorizontalMsb, {}, 8, {8, dm::kMaxSide}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(dm::proposedImportSize(c.count, c.format, c.last, c.width), c.offered)
            << c.count << " bytes, format " << int(c.format) << ", width " << c.width;
}

} // namespace

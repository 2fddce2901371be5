/*
 * Works out a width and height for bytes that came without any, capping a computed side at
 * kMaxSide.
 */
#include "convert/ImportSize.h"

#include "picture/Image.h"

#include <algorithm>

namespace dm {

SizeWxH proposedImportSize(std::int64_t count, ByteFormat format, SizeWxH last,
                           std::int32_t width) {
    if (last.width > 0 && last.height > 0 &&
        formatByteCount(format, last.width, last.height) == count)
        return last;
    const bool vertical =
        format == ByteFormat::VerticalPages || format == ByteFormat::VerticalPagesMsb;
    const std::int64_t rows = vertical ? 8 : 1; // the rows one run of bytes across covers
    std::int64_t columns = std::max(width, 1);
    std::int64_t perRun = formatByteCount(format, static_cast<std::int32_t>(columns), 1);
    // Five bytes at width 128 in a horizontal format (16 a row) give one row of 40 columns.
    if (count < perRun) {
        columns = std::max<std::int64_t>(vertical ? count : count * 8, 1);
        perRun = formatByteCount(format, static_cast<std::int32_t>(columns), 1);
    }
    // Rounding down leaves out bytes short of a full run; the least of one keeps a count of zero
    // from giving height 0.
    const std::int64_t height = std::max<std::int64_t>(count / perRun, 1) * rows;
    return {static_cast<std::int32_t>(std::min<std::int64_t>(columns, kMaxSide)),
            static_cast<std::int32_t>(std::min<std::int64_t>(height, kMaxSide))};
}

} // namespace dm

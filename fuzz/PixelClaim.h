#pragma once

#include "picture/Image.h"

#include <cstddef>
#include <cstdint>

namespace dm::fuzz {

// A picture of many pixels within the limits costs long to read and convert
// and teaches the search nothing new; fuzzers skip those to stay fast. Sizes
// past the limits are still tried, as their refusal comes before any
// allocation.
inline bool claimsManyPixels(const std::uint8_t* data, std::size_t size) {
    // A PNG's rows are read whatever its size: every large one is skipped.
    if (size >= 24 && data[0] == 0x89 && data[1] == 'P' && data[2] == 'N' && data[3] == 'G') {
        const auto be32 = [&](std::size_t at) {
            return std::int64_t{data[at]} << 24 | data[at + 1] << 16 | data[at + 2] << 8 |
                   data[at + 3];
        };
        // Width times height past 65536, without a product that may not fit.
        const std::int64_t width = be32(16);
        return width > 0 && be32(20) > (1 << 16) / width;
    }
    if (size < 26)
        return false;
    const auto le16 = [&](std::size_t at) { return std::int64_t{data[at]} | data[at + 1] << 8; };
    const auto le32 = [&](std::size_t at) {
        return std::int64_t{
            static_cast<std::int32_t>(data[at] | data[at + 1] << 8 | data[at + 2] << 16 |
                                      static_cast<std::uint32_t>(data[at + 3]) << 24)};
    };
    const bool os2 = le32(14) == 12;
    const std::int64_t w = os2 ? le16(18) : le32(18);
    const std::int64_t h = os2 ? le16(20) : le32(22);
    const std::int64_t pixels = (w < 0 ? -w : w) * (h < 0 ? -h : h);
    return pixels > (1 << 16) && pixels <= kMaxPixels;
}

} // namespace dm::fuzz

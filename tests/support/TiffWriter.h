#pragma once

// Writes multi-page TIFFs for the tests: each page 8-bit grey, uncompressed,
// in one strip, so that what the pages hold is known without libtiff.

#include "picture/Image.h"

#include <cstdint>
#include <string>
#include <vector>

namespace dm::test {

inline std::string tiffFile(const std::vector<Image>& pages) {
    std::string out("II*\0\0\0\0\0", 8);
    const auto put = [&out](std::size_t at, std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            out[at + static_cast<std::size_t>(i)] = static_cast<char>(value >> (8 * i) & 0xFF);
    };
    std::size_t link = 4; // where the offset of the next page goes
    for (const Image& page : pages) {
        const auto strip = static_cast<std::uint32_t>(out.size());
        for (std::int32_t y = 0; y < page.height(); ++y)
            for (std::int32_t x = 0; x < page.width(); ++x)
                out += static_cast<char>(isDark(page.pixel(x, y)) ? 0 : 255);
        if (out.size() % 2 != 0)
            out += '\0';
        const auto w = static_cast<std::uint32_t>(page.width());
        const auto h = static_cast<std::uint32_t>(page.height());
        const std::uint32_t entries[][3] = {
            {256, 4, w},     {257, 4, h}, {258, 3, 8}, {259, 3, 1},     {262, 3, 1},
            {273, 4, strip}, {277, 3, 1}, {278, 4, h}, {279, 4, w * h},
        };
        const std::size_t ifd = out.size();
        put(link, static_cast<std::uint32_t>(ifd), 4);
        out.resize(ifd + 2 + 12 * std::size(entries) + 4);
        put(ifd, std::size(entries), 2);
        std::size_t at = ifd + 2;
        for (const auto& e : entries) {
            put(at, e[0], 2);
            put(at + 2, e[1], 2);
            put(at + 4, 1, 4);
            put(at + 8, e[2], e[1] == 3 ? 2 : 4);
            at += 12;
        }
        link = at; // stays 0 for the last page
    }
    return out;
}

} // namespace dm::test

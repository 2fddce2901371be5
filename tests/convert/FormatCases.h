#pragma once

#include "convert/ByteFormat.h"
#include "picture/Image.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace dm::test {

// Small pictures with a few dark pixels placed so that no format can be
// mistaken for another: each side is off the byte size or is a whole byte.
struct DarkPixels {
    std::int32_t width, height;
    std::vector<std::pair<int, int>> dark;

    Image picture() const {
        Image image(width, height);
        for (auto [x, y] : dark)
            image.setPixel(x, y, kBlack);
        return image;
    }
};
inline const DarkPixels kNineByThree{9, 3, {{0, 0}, {8, 0}, {1, 1}, {8, 2}}};
inline const DarkPixels kEightBySixteen{8, 16, {{7, 0}, {0, 15}, {3, 8}}};
inline const DarkPixels kThirteenByTen{13, 10, {{12, 9}, {0, 0}, {5, 3}}};

// A picture in a format: how many bytes it takes and which of them are not 0.
struct FormatCase {
    const DarkPixels* pixels;
    ByteFormat format;
    std::size_t count;
    std::map<std::size_t, std::uint8_t> nonZero;

    std::vector<std::uint8_t> bytes() const {
        std::vector<std::uint8_t> all(count);
        for (auto [at, value] : nonZero)
            all[at] = value;
        return all;
    }
    std::string label() const {
        return std::to_string(pixels->width) + "x" + std::to_string(pixels->height) + " " +
               std::string(formatKey(format));
    }
};

inline const FormatCase kFormatCases[] = {
    {&kNineByThree, ByteFormat::HorizontalMsb, 6, {{0, 0x80}, {1, 0x80}, {2, 0x40}, {5, 0x80}}},
    {&kNineByThree, ByteFormat::HorizontalLsb, 6, {{0, 0x01}, {1, 0x01}, {2, 0x02}, {5, 0x01}}},
    {&kNineByThree, ByteFormat::VerticalPages, 9, {{0, 0x01}, {1, 0x02}, {8, 0x05}}},
    {&kNineByThree, ByteFormat::VerticalPagesMsb, 9, {{0, 0x80}, {1, 0x40}, {8, 0xA0}}},
    {&kEightBySixteen, ByteFormat::HorizontalMsb, 16, {{0, 0x01}, {8, 0x10}, {15, 0x80}}},
    {&kEightBySixteen, ByteFormat::HorizontalLsb, 16, {{0, 0x80}, {8, 0x08}, {15, 0x01}}},
    {&kEightBySixteen, ByteFormat::VerticalPages, 16, {{7, 0x01}, {8, 0x80}, {11, 0x01}}},
    {&kEightBySixteen, ByteFormat::VerticalPagesMsb, 16, {{7, 0x80}, {8, 0x01}, {11, 0x80}}},
    {&kThirteenByTen, ByteFormat::HorizontalMsb, 20, {{0, 0x80}, {6, 0x04}, {19, 0x08}}},
    {&kThirteenByTen, ByteFormat::HorizontalLsb, 20, {{0, 0x01}, {6, 0x20}, {19, 0x10}}},
    {&kThirteenByTen, ByteFormat::VerticalPages, 26, {{0, 0x01}, {5, 0x08}, {25, 0x02}}},
    {&kThirteenByTen, ByteFormat::VerticalPagesMsb, 26, {{0, 0x80}, {5, 0x10}, {25, 0x40}}},
};

} // namespace dm::test

#pragma once

#include "picture/Image.h"

#include <string>
#include <vector>

// A picture written as rows of text.
using Rows = std::vector<std::string>;

// Pictures written as rows of text: 'X' black, '.' white, any other letter a
// colour the test names.
inline dm::Image pictureOf(const Rows& rows, dm::Color other = dm::kBlack) {
    dm::Image picture(static_cast<std::int32_t>(rows.at(0).size()),
                      static_cast<std::int32_t>(rows.size()));
    for (std::size_t y = 0; y < rows.size(); ++y)
        for (std::size_t x = 0; x < rows[y].size(); ++x)
            picture.setPixel(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y),
                             rows[y][x] == 'X'   ? dm::kBlack
                             : rows[y][x] == '.' ? dm::kWhite
                                                 : other);
    return picture;
}

// The rows of a black-and-white picture; any other colour shows as '?'.
inline Rows rowsOf(const dm::Image& picture) {
    Rows rows;
    for (std::int32_t y = 0; y < picture.height(); ++y) {
        std::string row;
        for (std::int32_t x = 0; x < picture.width(); ++x) {
            const dm::Color c = picture.pixel(x, y);
            row += c == dm::kBlack ? 'X' : c == dm::kWhite ? '.' : '?';
        }
        rows.push_back(row);
    }
    return rows;
}

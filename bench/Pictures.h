#pragma once

// The pictures the benchmarks and the side-by-side script convert: square
// noise pictures of any depth, and run-length encoded files whose runs are as
// long as those of drawn pictures.

#include "Noise.h"
#include "picture/Bmp.h"
#include "tests/support/BmpBytes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace dm::bench {

using test::Bytes;

// A black and white picture as a file of `bitCount` bits stores it.
inline dm::Image withForm(dm::Image picture, int bitCount) {
    dm::PictureForm form;
    form.header = dm::PictureForm::Header::Info40;
    form.bitCount = bitCount;
    if (bitCount <= 8)
        form.palette = {dm::kBlack, dm::kWhite};
    picture.setForm(form);
    return picture;
}

// Dark and light pixels mixed so that every byte value turns up.
inline dm::Image noisePicture(std::int32_t side, int bitCount) {
    dm::Image picture(side, side, dm::Image::Unset{});
    Noise noise;
    for (std::int32_t y = 0; y < side; ++y) {
        dm::Color* row = picture.row(y);
        for (std::int32_t x = 0; x < side; ++x)
            row[x] = noise.bits(4) < 7 ? dm::kBlack : dm::kWhite;
    }
    return withForm(std::move(picture), bitCount);
}

// A black and white picture's pixels as 8 or 4-bit indices (0 dark, 1 light), encoded
// the usual way: three or more equal pixels a run, the others literals.
inline Bytes runLengthData(const dm::Image& picture, int bits) {
    const std::int32_t side = picture.width();
    Bytes data;
    std::vector<std::uint8_t> row(static_cast<std::size_t>(side));
    const int most = bits == 8 ? 255 : 254; // 4-bit literals stay whole bytes
    const auto runAt = [&](std::int32_t x) {
        std::int32_t n = 1;
        while (x + n < side && n < most && row[x + n] == row[x])
            ++n;
        return n;
    };
    for (std::int32_t y = side - 1; y >= 0; --y) {
        for (std::int32_t x = 0; x < side; ++x)
            row[x] = picture.pixel(x, y) == dm::kBlack ? 0 : 1;
        for (std::int32_t x = 0; x < side;) {
            const auto putRun = [&](std::int32_t n, std::uint8_t v) {
                data.push_back(static_cast<std::uint8_t>(n));
                data.push_back(bits == 8 ? v : static_cast<std::uint8_t>(v << 4 | v));
            };
            if (const std::int32_t n = runAt(x); n >= 3) {
                putRun(n, row[x]);
                x += n;
                continue;
            }
            std::int32_t end = x;
            while (end < side && end - x < most && runAt(end) < 3)
                ++end;
            const std::int32_t n = end - x;
            if (n < 3) {
                for (; x < end; ++x)
                    putRun(1, row[x]);
                continue;
            }
            data.push_back(0);
            data.push_back(static_cast<std::uint8_t>(n));
            const std::size_t start = data.size();
            for (std::int32_t i = 0; i < n; ++i) {
                if (bits == 8)
                    data.push_back(row[x + i]);
                else if (i % 2 == 0)
                    data.push_back(static_cast<std::uint8_t>(row[x + i] << 4));
                else
                    data.back() |= row[x + i];
            }
            if ((data.size() - start) % 2 != 0)
                data.push_back(0);
            x = end;
        }
        data.push_back(0);
        data.push_back(0);
    }
    data.push_back(0);
    data.push_back(1);
    return data;
}

// A drawn picture: rings around the middle crossed by bars, runs of tens to
// hundreds of pixels as in the line art displays show.
inline dm::Image drawnPicture(std::int32_t side, int bitCount) {
    dm::Image picture(side, side, dm::Image::Unset{});
    for (std::int32_t y = 0; y < side; ++y) {
        dm::Color* row = picture.row(y);
        const std::int64_t dy = y - side / 2;
        for (std::int32_t x = 0; x < side; ++x) {
            const std::int64_t dx = x - side / 2;
            const bool ring =
                static_cast<std::int64_t>(std::sqrt(double(dx * dx + dy * dy))) / 24 % 2;
            const bool bar = (x / 96 + y / 160) % 3 == 0;
            row[x] = ring != bar ? dm::kBlack : dm::kWhite;
        }
    }
    return withForm(std::move(picture), bitCount);
}

inline Bytes runLengthFile(const dm::Image& picture, int bits) {
    const std::int32_t side = picture.width();
    return test::bmpBytes({.width = side,
                           .height = side,
                           .bitCount = static_cast<std::uint16_t>(bits),
                           .compression = bits == 8 ? 1u : 2u,
                           .colorsUsed = 2,
                           .palette = {0x000000, 0xFFFFFF},
                           .pixels = runLengthData(picture, bits)});
}

} // namespace dm::bench

#pragma once

// A photo-like picture for the decoder's benchmarks and side-by-side script:
// smooth colour across the picture with grain on every pixel, so that
// compressed formats neither shrink it to nothing nor blow it up.

#include "Noise.h"

#include <QImage>

#include <algorithm>
#include <cstdint>

namespace dm::bench {

inline QImage photo(int side, std::uint32_t start = 0) {
    QImage image(side, side, QImage::Format_RGB32);
    Noise noise(start);
    for (int y = 0; y < side; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < side; ++x) {
            const int grain = static_cast<int>(noise.bits(4)) - 8;
            const auto channel = [&](int v) { return std::clamp(v + grain, 0, 255); };
            row[x] = qRgb(channel(x * 255 / side), channel(y * 255 / side),
                          channel((x + y) * 127 / side));
        }
    }
    return image;
}

} // namespace dm::bench

// bench-photo: writes the pictures the decoder's side-by-side script converts.
//
//   bench-photo SIDE FILE         a SIDE x SIDE photo-like picture (smooth
//                                 colour with grain), in the format FILE names
//   bench-photo SIDE FOLDER COUNT COUNT such pictures, FOLDER/p0000.png and on

#include "Noise.h"

#include <QDir>
#include <QImage>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

QImage photo(int side, unsigned seed) {
    QImage image(side, side, QImage::Format_RGB32);
    dm::bench::Noise noise(seed);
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

} // namespace

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        std::fputs("usage: bench-photo SIDE FILE | bench-photo SIDE FOLDER COUNT\n", stderr);
        return 2;
    }
    const int side = std::atoi(argv[1]);
    if (argc == 3)
        return photo(side, 1).save(QString::fromLocal8Bit(argv[2])) ? 0 : 1;
    const QDir folder(QString::fromLocal8Bit(argv[2]));
    const int count = std::atoi(argv[3]);
    for (int i = 0; i < count; ++i)
        if (!photo(side, static_cast<unsigned>(i))
                 .save(folder.filePath(QStringLiteral("p%1.png").arg(i, 4, 10, QLatin1Char('0')))))
            return 1;
    return 0;
}

// bench-photo: writes the pictures the decoder's side-by-side script converts.
//
//   bench-photo SIDE FILE         a SIDE x SIDE photo-like picture (smooth
//                                 colour with grain), in the format FILE names
//   bench-photo SIDE FOLDER COUNT COUNT such pictures, FOLDER/p0000.png and on

#include "Photo.h"

#include <QDir>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        std::fputs("usage: bench-photo SIDE FILE | bench-photo SIDE FOLDER COUNT\n", stderr);
        return 2;
    }
    const int side = std::atoi(argv[1]);
    if (argc == 3)
        return dm::bench::photo(side, 1).save(QString::fromLocal8Bit(argv[2])) ? 0 : 1;
    const QDir folder(QString::fromLocal8Bit(argv[2]));
    const int count = std::atoi(argv[3]);
    for (int i = 0; i < count; ++i)
        if (!dm::bench::photo(side, static_cast<std::uint32_t>(i))
                 .save(folder.filePath(QStringLiteral("p%1.png").arg(i, 4, 10, QLatin1Char('0')))))
            return 1;
    return 0;
}

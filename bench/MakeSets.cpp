// bench-sets: the files of bench/sets-side-by-side.sh.
//   bench-sets gif FRAMES FILE.gif   an animation of FRAMES frames of 128 x 64
//   bench-sets icons COUNT FOLDER    COUNT icons of 32 x 32 as PNG files

#include "Sets.h"
#include "picture/PngWriter.h"
#include "tests/support/GifWriter.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fputs("usage: bench-sets gif FRAMES FILE.gif | icons COUNT FOLDER\n", stderr);
        return 2;
    }
    const std::string kind = argv[1];
    const int count = std::atoi(argv[2]);
    if (kind == "gif") {
        std::ofstream out(argv[3], std::ios::binary);
        std::vector<dm::test::GifFrame> frames;
        for (int i = 0; i < count; ++i)
            frames.push_back({dm::bench::animationFrame(i), 0, 0, 4});
        out << dm::test::gifFile(128, 64, frames);
        return out ? 0 : 1;
    }
    std::filesystem::create_directories(argv[3]);
    for (int i = 0; i < count; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "icon%04d.png", i);
        dm::writePngFile(dm::bench::iconPicture(i),
                         (std::filesystem::path(argv[3]) / name).string());
    }
    return 0;
}

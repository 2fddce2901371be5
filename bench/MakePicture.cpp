// bench-picture: writes one of the benchmarks' pictures to a file: noise, or
// with "drawn" before the kind a drawn picture.
//
//   bench-picture [drawn]1|4|8|16|24|32|rle8|rle4 SIDE FILE

#include "Pictures.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fputs("usage: bench-picture [drawn]1|4|8|16|24|32|rle8|rle4 SIDE FILE\n", stderr);
        return 2;
    }
    std::string kind = argv[1];
    const auto side = static_cast<std::int32_t>(std::atoi(argv[2]));
    const bool drawn = kind.starts_with("drawn");
    if (drawn)
        kind = kind.substr(5);
    const bool runLength = kind.starts_with("rle");
    const int bits = std::atoi(kind.c_str() + (runLength ? 3 : 0));
    const dm::Image picture =
        drawn ? dm::bench::drawnPicture(side, bits) : dm::bench::noisePicture(side, bits);
    const dm::bench::Bytes bytes =
        runLength ? dm::bench::runLengthFile(picture, bits) : dm::writeBmp(picture);
    std::ofstream out(argv[3], std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    return out ? 0 : 1;
}

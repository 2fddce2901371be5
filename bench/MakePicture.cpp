// bench-picture: writes one of the benchmarks' pictures to a file.
//
//   bench-picture 1|4|8|16|24|32|rle8|rle4 SIDE FILE

#include "Pictures.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fputs("usage: bench-picture 1|4|8|16|24|32|rle8|rle4 SIDE FILE\n", stderr);
        return 2;
    }
    const std::string kind = argv[1];
    const auto side = static_cast<std::int32_t>(std::atoi(argv[2]));
    const dm::bench::Bytes bytes =
        kind == "rle8" || kind == "rle4"
            ? dm::bench::runLengthFile(side, kind == "rle8" ? 8 : 4)
            : dm::writeBmp(dm::bench::noisePicture(side, std::atoi(kind.c_str())));
    std::ofstream out(argv[3], std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    return out ? 0 : 1;
}

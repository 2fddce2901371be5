#pragma once

// A program that walks the table NAME_frames[] of a compiled bundle header and
// prints every picture it finds there, and the reading back of what it printed.

#include "convert/ByteFormat.h"

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

namespace dm::test {

struct BundleShape {
    std::string name;
    ByteFormat format = ByteFormat::VerticalPages;
    bool sameSize = true; // NAME_WIDTH and NAME_HEIGHT rather than the tables
    bool compressed = false;
    bool delays = false;
};

// C99 (and C++) source printing, per picture, "width height delay count" and
// the bytes as numbers, taking each picture through NAME_frames[] and, for an
// RLE bundle, dm_rle_decode().
inline std::string bundleWalkProgram(const BundleShape& b) {
    const std::string n = b.name;
    std::string upper = n;
    for (char& c : upper)
        c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
    const bool vertical =
        b.format == ByteFormat::VerticalPages || b.format == ByteFormat::VerticalPagesMsb;
    std::string s = "#include <stdio.h>\n#include <stdlib.h>\n#include <string.h>\n#include \"" +
                    n + ".h\"\nint main(void) {\n    unsigned i;\n    size_t k;\n";
    s += "    printf(\"%u\\n\", (unsigned)" + upper + "_COUNT);\n";
    s += "    for (i = 0; i < " + upper + "_COUNT; ++i) {\n";
    s += b.sameSize ? "        unsigned w = " + upper + "_WIDTH, h = " + upper + "_HEIGHT;\n"
                    : "        unsigned w = " + n + "_widths[i], h = " + n + "_heights[i];\n";
    s += std::string("        size_t size = ") +
         (vertical ? "(size_t)w * ((h + 7) / 8)" : "(size_t)((w + 7) / 8) * h") + ";\n";
    s += "        uint8_t* out = (uint8_t*)malloc(size + 1);\n        size_t got;\n";
    if (b.compressed)
        s += "        if (" + n + "_sizes[i] != size) return 2;\n        got = " + n +
             "_compressed[i] ? dm_rle_decode(" + n + "_frames[i], " + n +
             "_stored_sizes[i], out, size) : (memcpy(out, " + n + "_frames[i], size), size);\n";
    else
        s += "        memcpy(out, " + n + "_frames[i], size);\n        got = size;\n";
    s += "        printf(\"%u %u %lu %lu\\n\", w, h, " +
         (b.delays ? "(unsigned long)" + n + "_delays_ms[i]" : std::string("0UL")) +
         ", (unsigned long)got);\n";
    s += "        for (k = 0; k < got; ++k)\n            printf(\"%u \", (unsigned)out[k]);\n";
    s += "        printf(\"\\n\");\n        free(out);\n    }\n    return 0;\n}\n";
    return s;
}

struct WalkedPicture {
    std::int32_t width = 0;
    std::int32_t height = 0;
    unsigned long delayMs = 0;
    std::vector<std::uint8_t> bytes;
};

// What the program printed; empty when it printed nothing readable.
inline std::vector<WalkedPicture> readWalk(const std::string& output) {
    std::istringstream in(output);
    unsigned count = 0;
    in >> count;
    std::vector<WalkedPicture> pictures;
    for (unsigned i = 0; i < count && in; ++i) {
        WalkedPicture p;
        std::size_t bytes = 0;
        in >> p.width >> p.height >> p.delayMs >> bytes;
        for (std::size_t k = 0; k < bytes && in; ++k) {
            unsigned value = 0;
            in >> value;
            p.bytes.push_back(static_cast<std::uint8_t>(value));
        }
        pictures.push_back(std::move(p));
    }
    return pictures;
}

} // namespace dm::test

// bench-large: writes a photo-like picture too large to be held whole, a row
// at a time, for the side-by-side script's pictures of any size.
//
//   bench-large SIDE FILE.bmp|FILE.png

#include "Noise.h"

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Row y as 8-bit RGB: smooth colour with grain, as bench-photo draws it.
void photoRow(int side, int y, dm::bench::Noise& noise, std::uint8_t* rgb) {
    for (int x = 0; x < side; ++x) {
        // Grain runs from -8 to 7 and is drawn once a pixel, so the three channels shift together.
        const int grain = static_cast<int>(noise.bits(4)) - 8;
        const auto channel = [&](long v) {
            // Grain can push a value past either end: 0 - 8 would wrap to 248 in a byte without
            // the clamp.
            return static_cast<std::uint8_t>(std::clamp<long>(v + grain, 0, 255));
        };
        rgb[3 * x] = channel(long{x} * 255 / side);
        rgb[3 * x + 1] = channel(long{y} * 255 / side);
        // x + y stays below 2 * side, so this is at most 253 before the grain.
        rgb[3 * x + 2] = channel((long{x} + y) * 127 / side);
    }
}

void put32(std::FILE* f, std::uint32_t v) {
    // Low byte first on any machine, as BMP stores its numbers.
    const unsigned char b[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                                static_cast<unsigned char>(v >> 16),
                                static_cast<unsigned char>(v >> 24)};
    std::fwrite(b, 1, 4, f);
}

bool writeBmp(int side, std::FILE* f) {
    // BMP rows fill whole groups of four bytes: a side of 5 needs 15 bytes and takes 16.
    const std::uint64_t stride = (std::uint64_t(side) * 3 + 3) / 4 * 4;
    const std::uint64_t size = 54 + stride * std::uint64_t(side);
    std::fwrite("BM", 1, 2, f);
    // The size field has 32 bits, so a larger size is written as the highest value it holds.
    put32(f, static_cast<std::uint32_t>(std::min<std::uint64_t>(size, 0xFFFFFFFF)));
    put32(f, 0);
    put32(f, 54);
    put32(f, 40);
    put32(f, static_cast<std::uint32_t>(side));
    put32(f, static_cast<std::uint32_t>(-side)); // top-down: rows in the order they are made
    // Two 16-bit fields in one write: 1 plane in the low half, 24 bits a pixel in the high half.
    put32(f, 1 | 24 << 16);
    // These 24 bytes complete the 54 announced above; zero compression means plain pixels.
    for (int i = 0; i < 6; ++i)
        put32(f, 0);
    std::vector<std::uint8_t> rgb(std::size_t(side) * 3), row(stride, 0);
    dm::bench::Noise noise(1);
    for (int y = 0; y < side; ++y) {
        photoRow(side, y, noise, rgb.data());
        for (int x = 0; x < side; ++x) { // BMP stores blue, green, red
            // Only the first 3 * side bytes are set, so the padding keeps the zeros the row was
            // made with.
            row[3 * x] = rgb[3 * x + 2];
            row[3 * x + 1] = rgb[3 * x + 1];
            row[3 * x + 2] = rgb[3 * x];
        }
        std::fwrite(row.data(), 1, row.size(), f);
    }
    // The stream's error flag stays set once a write fails, so one test here covers them all.
    return std::ferror(f) == 0;
}

bool writePng(int side, std::FILE* f) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, f);
    // Without interlacing one pass over the rows is enough, which lets each be made, written and
    // forgotten.
    png_set_IHDR(png, info, static_cast<png_uint_32>(side), static_cast<png_uint_32>(side), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, 1); // a picture of any size, written in seconds
    png_write_info(png, info);
    std::vector<std::uint8_t> rgb(std::size_t(side) * 3);
    // The same start value as in writeBmp(), so both formats hold the same pixels for a given
    // side.
    dm::bench::Noise noise(1);
    for (int y = 0; y < side; ++y) {
        photoRow(side, y, noise, rgb.data());
        png_write_row(png, rgb.data());
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    // With a wrong argument count the name stays empty and the side 0, so the test below prints
    // the usage.
    const std::string file = argc == 3 ? argv[2] : "";
    const bool png = file.size() > 4 && file.compare(file.size() - 4, 4, ".png") == 0;
    const bool bmp = file.size() > 4 && file.compare(file.size() - 4, 4, ".bmp") == 0;
    // atoi() gives 0 for text that is no number, which is refused as well.
    const int side = argc == 3 ? std::atoi(argv[1]) : 0;
    if (side <= 0 || (!png && !bmp)) {
        std::fputs("usage: bench-large SIDE FILE.bmp|FILE.png\n", stderr);
        return 2;
    }
    std::FILE* f = std::fopen(file.c_str(), "wb");
    if (f == nullptr)
        return 1;
    const bool written = png ? writePng(side, f) : writeBmp(side, f);
    // fclose() comes first so that the file is closed even after a failed write; it also reports
    // errors in writing out the last buffered bytes.
    return std::fclose(f) == 0 && written ? 0 : 1;
}

// bench-png-floor: decodes a PNG with libspng a row at a time and throws the
// rows away: the floor of converting a PNG, for the side-by-side scripts.
//
//   bench-png-floor FILE.png [png]    rows as 8-bit RGBA (what the converter
//                                     takes), or with `png` in the file's own
//                                     sample format (no conversion at all)

#include <spng.h>

#include <cstdio>
#include <cstring>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::fputs("usage: bench-png-floor FILE.png [png]\n", stderr);
        return 2;
    }
    const int format =
        argc == 3 && std::strcmp(argv[2], "png") == 0 ? SPNG_FMT_PNG : SPNG_FMT_RGBA8;
    std::FILE* file = std::fopen(argv[1], "rb");
    spng_ctx* ctx = spng_ctx_new(0);
    if (file == nullptr || ctx == nullptr)
        return 1;
    spng_set_png_file(ctx, file);
    spng_set_image_limits(ctx, 0x7FFFFFFF, 0x7FFFFFFF);
    std::size_t size = 0;
    spng_ihdr ihdr{};
    if (spng_get_ihdr(ctx, &ihdr) != 0 || spng_decoded_image_size(ctx, format, &size) != 0 ||
        spng_decode_image(ctx, nullptr, 0, format, SPNG_DECODE_TRNS | SPNG_DECODE_PROGRESSIVE) != 0)
        return 1;
    std::vector<unsigned char> row(size / ihdr.height);
    int status = 0;
    do
        status = spng_decode_row(ctx, row.data(), row.size());
    while (status == 0);
    spng_ctx_free(ctx);
    std::fclose(file);
    return status == SPNG_EOI ? 0 : 1;
}

/*
 * Encodes a picture in memory as PNG bytes of the chosen kind. The kind first fixes the header's
 * colour type and bit depth, then each pixel is packed into row buffers to match. Palette entries
 * are gathered during that packing, so the palette is handed to libpng only afterwards, yet still
 * before the header chunks are written. libpng then reads the finished rows and appends its output
 * to the returned vector through a callback.
 */
#pragma once

// Writes small PNG files with libpng, independently of the reader under test:
// every colour type, 8 and 16-bit samples, transparency, interlacing.

#include "picture/Image.h"

#include <png.h>

#include <cstdint>
#include <stdexcept>
#include <vector>

namespace dm::test {

enum class PngKind { Rgb, Rgba, Grey, GreyAlpha, Palette, Rgb16, Grey1 };

struct PngLayout {
    PngKind kind = PngKind::Rgb;
    bool interlaced = false;
};

// The picture as a PNG of that kind. Alpha, where the kind has it, is
// (x * 37 + y * 11) % 256; a palette holds the picture's first 256 colours
// (others take entry 0) with a transparent entry 1; grey takes the red channel,
// Grey1 its top bit.
inline std::vector<std::uint8_t> pngBytes(const Image& picture, PngLayout layout) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    std::vector<std::uint8_t> out;
    // libpng reports an error by jumping back here, with setjmp then giving non-zero, so this has
    // to come before the setup and write calls below.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("libpng cannot write the test picture");
    }
    png_set_write_fn(
        png, &out,
        [](png_structp p, png_bytep data, png_size_t n) {
            auto* bytes = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(p));
            bytes->insert(bytes->end(), data, data + n);
        },
        nullptr);
    const auto w = static_cast<png_uint_32>(picture.width());
    const auto h = static_cast<png_uint_32>(picture.height());
    // channels counts bytes per pixel in the row buffers, not samples: 16-bit RGB has three
    // samples but takes 6.
    int type = PNG_COLOR_TYPE_RGB, depth = 8, channels = 3;
    switch (layout.kind) {
    case PngKind::Rgb:
        break;
    case PngKind::Rgba:
        type = PNG_COLOR_TYPE_RGB_ALPHA, channels = 4;
        break;
    case PngKind::Grey:
        type = PNG_COLOR_TYPE_GRAY, channels = 1;
        break;
    case PngKind::GreyAlpha:
        type = PNG_COLOR_TYPE_GRAY_ALPHA, channels = 2;
        break;
    case PngKind::Palette:
        type = PNG_COLOR_TYPE_PALETTE, channels = 1;
        break;
    case PngKind::Rgb16:
        depth = 16, channels = 6;
        break;
    case PngKind::Grey1:
        type = PNG_COLOR_TYPE_GRAY, depth = 1, channels = 1;
        break;
    }
    png_set_IHDR(png, info, w, h, depth, type,
                 layout.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    std::vector<Color> colours;
    const auto indexOf = [&](Color c) {
        // The search comes before the size check, so a colour already listed keeps its own entry
        // even when the palette is full.
        for (std::size_t i = 0; i < colours.size(); ++i)
            if (colours[i] == c)
                return static_cast<std::uint8_t>(i);
        if (colours.size() == 256)
            return std::uint8_t{0};
        colours.push_back(c);
        return static_cast<std::uint8_t>(colours.size() - 1);
    };
    std::vector<std::vector<std::uint8_t>> rows(h);
    for (png_uint_32 y = 0; y < h; ++y) {
        std::vector<std::uint8_t>& row = rows[y];
        // Grey1 needs the zeros because it only ORs bits in; its packed pixels fill just the first
        // (w + 7) / 8 bytes.
        row.assign(std::size_t(w) * channels, 0);
        for (png_uint_32 x = 0; x < w; ++x) {
            const Color c =
                picture.pixel(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y));
            const auto alpha = static_cast<std::uint8_t>((x * 37 + y * 11) % 256);
            std::uint8_t* p = row.data() + std::size_t(x) * channels;
            switch (layout.kind) {
            case PngKind::Rgba:
                p[3] = alpha;
                [[fallthrough]];
            case PngKind::Rgb:
                p[0] = redOf(c), p[1] = greenOf(c), p[2] = blueOf(c);
                break;
            case PngKind::GreyAlpha:
                p[1] = alpha;
                [[fallthrough]];
            case PngKind::Grey:
                p[0] = redOf(c);
                break;
            case PngKind::Palette:
                p[0] = indexOf(c);
                break;
            case PngKind::Rgb16:
                for (int k = 0; k < 3; ++k)
                    p[2 * k] = p[2 * k + 1] = static_cast<std::uint8_t>((c >> (8 * k)) & 0xFF);
                // PNG stores the high byte first, so p[1] is the first sample's low byte: 0x80
                // 0x80 becomes 0x80 0xDA.
                p[1] ^= 0x5A; // low bytes that are not a copy of the high ones
                break;
            case PngKind::Grey1:
                // The leftmost pixel goes in the highest bit: x = 10 with red 200 sets bit 5 of
                // row[1], which is 0x20.
                row[x / 8] |= static_cast<std::uint8_t>((redOf(c) >> 7) << (7 - x % 8));
                break;
            }
        }
    }
    if (layout.kind == PngKind::Palette) {
        // A picture of one colour still gets two entries, to match the two alphas below; entries
        // past those two are opaque by the PNG standard.
        colours.resize(std::max<std::size_t>(colours.size(), 2));
        std::vector<png_color> entries;
        for (const Color c : colours)
            entries.push_back({redOf(c), greenOf(c), blueOf(c)});
        png_set_PLTE(png, info, entries.data(), static_cast<int>(entries.size()));
        png_byte alphas[2] = {255, 0};
        png_set_tRNS(png, info, alphas, 2, nullptr);
    }
    png_write_info(png, info);
    if (layout.interlaced)
        png_set_interlace_handling(png);
    std::vector<png_bytep> pointers;
    for (auto& row : rows)
        pointers.push_back(row.data());
    // Takes full-width rows even when interlaced, and libpng picks out each pass itself; the
    // pointers refer into rows, which must stay unchanged until this returns.
    png_write_image(png, pointers.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

} // namespace dm::test

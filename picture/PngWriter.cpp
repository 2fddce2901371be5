/*
 * Turns a picture into PNG bytes in memory and hands them to the file writer, or passes the
 * picture on to the BMP writer. A scan of the pixels picks the encoding: two-colour pictures go
 * through libpng's row-by-row interface at one bit a pixel, others through its simplified
 * interface as packed RGB. The same scan decides whether a BMP gets a two-colour palette. Encoding
 * finishes before the file is touched, so a picture that fails to encode leaves the file as it
 * was.
 */
#include "picture/PngWriter.h"

#include "base/Error.h"
#include "base/OutputFile.h"
#include "picture/Bmp.h"
#include "picture/PictureDecoder.h"

#include <png.h>

#include <algorithm>
#include <span>

namespace dm {

namespace {

// The top byte of a colour is masked off, so it has no say. A picture without pixels passes, which
// is why callers test the sizes first.
bool blackAndWhite(const Image& picture) {
    for (std::int32_t y = 0; y < picture.height(); ++y)
        for (const Color c : std::span(picture.row(y), std::size_t(picture.width())))
            if ((c & 0xFFFFFF) != kBlack && (c & 0xFFFFFF) != kWhite)
                return false;
    return true;
}

// One bit a pixel, white 1, the leftmost pixel in the top bit: an eighth of
// the samples of RGB to filter and deflate.
std::vector<std::uint8_t> encodeOneBit(const Image& picture) {
    std::vector<std::uint8_t> png;
    png_structp writer = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = writer ? png_create_info_struct(writer) : nullptr;
    if (info == nullptr) {
        // Also reached when the writer itself is null, which libpng accepts here.
        png_destroy_write_struct(&writer, nullptr);
        throw Error("The picture cannot be encoded as PNG: out of memory");
    }
    const auto width = static_cast<std::size_t>(picture.width());
    std::vector<std::uint8_t> row((width + 7) / 8);
    // With no error handler given, libpng reports a failure by jumping back to this line. The
    // vectors are built before it, so the throw still frees them.
    if (setjmp(png_jmpbuf(writer))) {
        png_destroy_write_struct(&writer, &info);
        throw Error("The picture cannot be encoded as PNG");
    }
    png_set_write_fn(
        writer, &png,
        [](png_structp p, png_bytep data, png_size_t n) {
            auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(p));
            out->insert(out->end(), data, data + n);
        },
        nullptr);
    png_set_IHDR(writer, info, static_cast<png_uint_32>(picture.width()),
                 static_cast<png_uint_32>(picture.height()), 1, PNG_COLOR_TYPE_GRAY,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_filter(writer, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_write_info(writer, info);
    for (std::int32_t y = 0; y < picture.height(); ++y) {
        std::fill(row.begin(), row.end(), 0);
        const Color* in = picture.row(y);
        // Pixel 9 of a row goes to byte 1, bit 6 (0x40). Bits are only ever switched on, so the
        // row must be cleared first or white pixels of the row above would remain.
        for (std::size_t x = 0; x < width; ++x)
            row[x / 8] |= static_cast<std::uint8_t>(((in[x] & 0xFFFFFF) == kWhite) << (7 - x % 8));
        png_write_row(writer, row.data());
    }
    png_write_end(writer, info);
    png_destroy_write_struct(&writer, &info);
    return png;
}

} // namespace

std::vector<std::uint8_t> encodePng(const Image& picture) {
    if (picture.width() > 0 && picture.height() > 0 && blackAndWhite(picture))
        return encodeOneBit(picture);
    // Both sides are widened before multiplying, so a large picture cannot overflow 32 bits.
    std::vector<std::uint8_t> samples(std::size_t(picture.width()) * std::size_t(picture.height()) *
                                      3);
    std::uint8_t* out = samples.data();
    for (std::int32_t y = 0; y < picture.height(); ++y)
        for (const Color c : std::span(picture.row(y), std::size_t(picture.width()))) {
            *out++ = redOf(c);
            *out++ = greenOf(c);
            *out++ = blueOf(c);
        }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(picture.width());
    image.height = static_cast<png_uint_32>(picture.height());
    image.format = PNG_FORMAT_RGB;
    png_alloc_size_t size = 0;
    // This first call only measures, storing nothing; a row stride of 0 means rows follow each
    // other without padding.
    if (png_image_write_get_memory_size(image, size, 0, samples.data(), 0, nullptr) == 0)
        throw Error(std::string("The picture cannot be encoded as PNG: ") + image.message);
    std::vector<std::uint8_t> png(size);
    if (png_image_write_to_memory(&image, png.data(), &size, 0, samples.data(), 0, nullptr) == 0)
        throw Error(std::string("The picture cannot be encoded as PNG: ") + image.message);
    // The second call sets size to the bytes really written, so the vector is trimmed to match.
    png.resize(size);
    return png;
}

void writePngFile(const Image& picture, const std::string& path) {
    writeFile(path, encodePng(picture));
}

void writePngOrBmpFile(const Image& picture, const std::string& path) {
    if (pictureFormatOfName(path) == PictureFormat::Png)
        writePngFile(picture, path);
    else if (picture.form() == PictureForm{} && picture.width() > 0 && picture.height() > 0 &&
             blackAndWhite(picture)) {
        // Black and white only, as a picture made from bytes is: one bit a pixel.
        Image oneBit = picture;
        // The form is set on a copy, leaving the caller's picture unchanged.
        PictureForm form;
        form.header = PictureForm::Header::Info40;
        form.bitCount = 1;
        form.palette = {kBlack, kWhite};
        oneBit.setForm(form);
        writeBmpFile(oneBit, path, Durability::Replaceable);
    } else {
        writeBmpFile(picture, path, Durability::Replaceable);
    }
}

} // namespace dm

#include "picture/PngWriter.h"

#include "base/Error.h"
#include "base/OutputFile.h"
#include "picture/Bmp.h"
#include "picture/PictureDecoder.h"

#include <png.h>

#include <span>

namespace dm {

std::vector<std::uint8_t> encodePng(const Image& picture) {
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
    if (png_image_write_get_memory_size(image, size, 0, samples.data(), 0, nullptr) == 0)
        throw Error(std::string("The picture cannot be encoded as PNG: ") + image.message);
    std::vector<std::uint8_t> png(size);
    if (png_image_write_to_memory(&image, png.data(), &size, 0, samples.data(), 0, nullptr) == 0)
        throw Error(std::string("The picture cannot be encoded as PNG: ") + image.message);
    png.resize(size);
    return png;
}

void writePngFile(const Image& picture, const std::string& path) {
    writeFile(path, encodePng(picture));
}

void writePngOrBmpFile(const Image& picture, const std::string& path) {
    if (pictureFormatOfName(path) == PictureFormat::Png)
        writePngFile(picture, path);
    else
        writeBmpFile(picture, path, Durability::Replaceable);
}

} // namespace dm

#include "picture/Image.h"

#include "base/Error.h"

#include <string>

namespace dm {

void checkPictureSize(std::int64_t width, std::int64_t height) {
    if (width < 0 || height < 0 || width > kMaxSide || height > kMaxSide ||
        width * height > kMaxPixels)
        throw Error("Picture of " + std::to_string(width) + " x " + std::to_string(height) +
                    " pixels is too large (at most " + std::to_string(kMaxSide) +
                    " pixels a side and " + std::to_string(kMaxPixels) + " pixels in all)");
}

Image::Image(std::int32_t width, std::int32_t height, Color fill) {
    checkPictureSize(width, height);
    width_ = width;
    height_ = height;
    pixels_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), fill);
}

} // namespace dm

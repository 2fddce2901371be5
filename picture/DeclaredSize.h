#pragma once

#include "picture/PictureDecoder.h"

#include <cstdint>
#include <optional>
#include <span>

namespace dm {

struct PictureSize {
    std::int64_t width = 0;
    std::int64_t height = 0;
};

// The size a picture's header declares, read without a decoder, for the
// formats whose libraries refuse a large size in words of their own before
// telling it (PNG, JPEG, PBM/PGM/PPM) and for BMP. Nothing for the other
// formats and for a header too damaged to tell.
std::optional<PictureSize> declaredSize(std::span<const std::uint8_t> bytes, PictureFormat format);

// Whether a PNG's header declares 16-bit samples and interlacing: read whole,
// such a picture is decoded into a buffer of 8 bytes a pixel first.
bool pngDecodedWide(std::span<const std::uint8_t> bytes);

} // namespace dm

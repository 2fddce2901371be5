/*
 * Draws the enlarged picture of a display. lcdPreview() does not apply the kMaxPreviewPixels limit
 * itself, so a caller gets its zoom from previewZoomThatFits() first.
 */
#include "convert/LcdPreview.h"

#include "convert/PixelBytes.h"

#include <algorithm>

namespace dm {

namespace {

// Three parts of a to one of b: channels 200 and 40 give 160.
Color between(Color a, Color b) {
    const auto mix = [](std::uint8_t x, std::uint8_t y) {
        return static_cast<std::uint8_t>((3 * x + y) / 4);
    };
    return rgb(mix(redOf(a), redOf(b)), mix(greenOf(a), greenOf(b)), mix(blueOf(a), blueOf(b)));
}

} // namespace

int previewZoomThatFits(std::int32_t width, std::int32_t height, int zoom) {
    zoom = std::clamp(zoom, kMinPreviewZoom, kMaxPreviewZoom);
    // The product is 64-bit from its first factor, so large sides do not overflow it.
    while (zoom > 1 && std::int64_t{width} * zoom * height * zoom > kMaxPreviewPixels)
        --zoom;
    return zoom;
}

Image lcdPreview(const Image& pixels, const LcdLook& look, int zoom, bool grid) {
    zoom = std::clamp(zoom, kMinPreviewZoom, kMaxPreviewZoom);
    grid = grid && zoom >= kMinGridZoom;
    const Color line = between(look.background, look.pixel);
    // The pixels can start unset because the loops write every one.
    Image shown(pixels.width() * zoom, pixels.height() * zoom, Image::Unset{});
    for (std::int32_t y = 0; y < shown.height(); ++y) {
        const Color* from = pixels.row(y / zoom);
        Color* to = shown.row(y);
        // At zoom 4 the line rows are 3, 7, 11 and so on.
        const bool lineRow = grid && y % zoom == zoom - 1;
        for (std::int32_t x = 0; x < shown.width(); ++x) {
            if (lineRow || (grid && x % zoom == zoom - 1))
                to[x] = line;
            else
                to[x] = pixelBit(from[x / zoom]) ? look.pixel : look.background;
        }
    }
    return shown;
}

} // namespace dm

#include "prepare/Grey.h"

#include <algorithm>
#include <cstddef>

namespace dm::prepare {

namespace {

// 1 for a colour other than pure black and white; a bit, so that a loop over
// pixels gathers it without a branch.
std::uint32_t neitherBlackNorWhite(Color c) {
    c &= 0xFFFFFF;
    return static_cast<std::uint32_t>(c != kBlack) & static_cast<std::uint32_t>(c != kWhite);
}

} // namespace

GreyPlane::GreyPlane(std::int32_t w, std::int32_t h) : width(w), height(h) {
    values.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
}

void greyRow(const Color* in, std::uint16_t* out, std::int32_t n) {
    for (std::int32_t x = 0; x < n; ++x)
        out[x] = greyOf(in[x]);
}

GreyPlane toGrey(const Image& picture) {
    GreyPlane plane(picture.width(), picture.height());
    for (std::int32_t y = 0; y < picture.height(); ++y)
        greyRow(picture.row(y), plane.row(y), picture.width());
    return plane;
}

bool hasGrey(const Color* row, std::int32_t width) {
    std::uint32_t mixed = 0;
    for (std::int32_t x = 0; x < width; ++x)
        mixed |= neitherBlackNorWhite(row[x]);
    return mixed != 0;
}

bool isOneBit(const Image& picture) {
    if (picture.form().bitCount == 1)
        return true;
    for (std::int32_t y = 0; y < picture.height(); ++y)
        if (hasGrey(picture.row(y), picture.width()))
            return false;
    return true;
}

namespace {

// Where output pixel (x, y) reads from: origin + x * stepX + y * stepY, as
// offsets into the source plane.
struct Walk {
    std::ptrdiff_t origin, stepX, stepY;
};

Walk walkFor(std::int32_t width, std::int32_t height, int rotate, bool flipH, bool flipV) {
    const std::ptrdiff_t w = width, h = height;
    // Source column and row of output (x, y) as sx = ax*x + ay*y + a0 and
    // sy = bx*x + by*y + b0, for the rotation alone.
    std::ptrdiff_t ax = 1, ay = 0, a0 = 0, bx = 0, by = 1, b0 = 0;
    std::ptrdiff_t outW = w, outH = h;
    switch (rotate) {
    case 90: // new (x, y) = old (y, h-1-x)
        ax = 0, ay = 1, a0 = 0, bx = -1, by = 0, b0 = h - 1;
        outW = h, outH = w;
        break;
    case 180: // new (x, y) = old (w-1-x, h-1-y)
        ax = -1, ay = 0, a0 = w - 1, bx = 0, by = -1, b0 = h - 1;
        break;
    case 270: // new (x, y) = old (w-1-y, x)
        ax = 0, ay = -1, a0 = w - 1, bx = 1, by = 0, b0 = 0;
        outW = h, outH = w;
        break;
    default:
        break;
    }
    // Mirroring replaces x by outW-1-x (or y by outH-1-y) before the rotation.
    if (flipH) {
        a0 += ax * (outW - 1), b0 += bx * (outW - 1);
        ax = -ax, bx = -bx;
    }
    if (flipV) {
        a0 += ay * (outH - 1), b0 += by * (outH - 1);
        ay = -ay, by = -by;
    }
    return {b0 * w + a0, bx * w + ax, by * w + ay};
}

} // namespace

GreyPlane orient(GreyPlane plane, int rotate, bool flipHorizontal, bool flipVertical) {
    if (rotate == 0 && !flipHorizontal && !flipVertical)
        return plane;
    const bool turned = quarterTurn(rotate);
    GreyPlane out(turned ? plane.height : plane.width, turned ? plane.width : plane.height);
    const Walk walk = walkFor(plane.width, plane.height, rotate, flipHorizontal, flipVertical);
    const std::uint16_t* src = plane.values.data();
    // Tiles keep both the reads and the writes of a quarter turn in cache.
    constexpr std::int32_t kTile = 64;
    for (std::int32_t ty = 0; ty < out.height; ty += kTile) {
        const std::int32_t yEnd = std::min(out.height, ty + kTile);
        for (std::int32_t tx = 0; tx < out.width; tx += kTile) {
            const std::int32_t xEnd = std::min(out.width, tx + kTile);
            for (std::int32_t y = ty; y < yEnd; ++y) {
                std::uint16_t* dst = out.row(y);
                const std::ptrdiff_t base = walk.origin + y * walk.stepY;
                for (std::int32_t x = tx; x < xEnd; ++x)
                    dst[x] = src[base + x * walk.stepX];
            }
        }
    }
    return out;
}

} // namespace dm::prepare

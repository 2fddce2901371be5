#pragma once

#include "picture/Image.h"
#include "picture/LcdLook.h"

#include <cstdint>

namespace dm {

inline constexpr int kMinPreviewZoom = 1;
inline constexpr int kMaxPreviewZoom = 8;
// The least zoom the grid is drawn at: below it a square has no room for a line.
inline constexpr int kMinGridZoom = 3;
// The most pixels a preview is drawn with (64 MB of them), so a large
// picture zoomed up stays within a window's means.
inline constexpr std::int64_t kMaxPreviewPixels = std::int64_t{4096} * 4096;

// The zoom a width x height picture is drawn at when `zoom` is asked for: the
// largest up to it whose picture has at most kMaxPreviewPixels, at least 1.
int previewZoomThatFits(std::int32_t width, std::int32_t height, int zoom);

// A picture of what the panel shows for a picture of display pixels (dark:
// on): each pixel a zoom x zoom square in the look's colours. With the grid,
// from kMinGridZoom up, the last row and column of each square are drawn in a
// colour between background and pixel, so single pixels can be counted.
Image lcdPreview(const Image& pixels, const LcdLook& look, int zoom, bool grid);

} // namespace dm

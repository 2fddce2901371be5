#pragma once

#include "picture/Image.h"
#include "picture/LcdLook.h"

#include <cstdint>

namespace dm {

inline constexpr int kMinPreviewZoom = 1;
inline constexpr int kMaxPreviewZoom = 8;

// A picture of what the panel shows for a picture of display pixels (dark:
// on): each pixel a zoom x zoom square in the look's colours. With the grid,
// from zoom 3 up, the last row and column of each square are drawn in a
// colour between background and pixel, so single pixels can be counted.
Image lcdPreview(const Image& pixels, const LcdLook& look, int zoom, bool grid);

} // namespace dm

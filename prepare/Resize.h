#pragma once

#include "prepare/Grey.h"

#include <cstdint>

namespace dm::prepare {

// A rectangle of the source plane.
struct Area {
    std::int32_t x = 0, y = 0, width = 0, height = 0;
};

enum class Enlarge {
    Smooth,  // bilinear, for photos and drawings with grey levels
    Nearest, // hard pixel edges, for pictures that are already black and white
};

// The area of the plane brought to width x height. Shrinking averages the
// source area each target pixel covers, counting partly covered pixels by
// the part covered; enlarging follows `enlarge`. Each direction is sized on
// its own, the shrinking one first.
GreyPlane resize(const GreyPlane& plane, Area area, std::int32_t width, std::int32_t height,
                 Enlarge enlarge);
// The same straight from a colour picture, with the same result as from its
// grey plane, but without making that plane: the first pass reads each
// pixel's brightness as it goes.
GreyPlane resize(const Image& picture, Area area, std::int32_t width, std::int32_t height,
                 Enlarge enlarge);

} // namespace dm::prepare

#pragma once

#include "prepare/Grey.h"
#include "prepare/Prepare.h"

#include <array>
#include <cstdint>
#include <memory>

namespace dm::prepare {

// How many pixels of rows have each brightness level, for Otsu's threshold.
class Histogram {
public:
    void add(const std::uint16_t* row, std::int32_t width);
    // The level that splits the levels into two classes of the largest
    // variance between them. Where several levels do equally well, the
    // middle one; rows of one level give 128.
    int otsuThreshold() const;

private:
    std::array<std::uint64_t, 256> counts_{};
};

// Makes each pixel of rows of brightness, given one at a time from the top,
// dark or light: dark below the threshold without dithering, otherwise by the
// dither, whose mean stays at the threshold's level of 128 when the threshold
// is 128. An error diffusion keeps the errors of the next rows only.
class Toner {
public:
    Toner(std::int32_t width, int threshold, Dither dither);
    ~Toner();
    Toner(const Toner&) = delete;
    Toner& operator=(const Toner&) = delete;

    // The next row `in` toned into `out` (width colours): `dark` or `light`.
    void row(const std::uint16_t* in, Color* out, Color dark, Color light);

    struct Method;

private:
    std::unique_ptr<Method> method_;
};

} // namespace dm::prepare

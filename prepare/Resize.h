#pragma once

#include "prepare/Grey.h"

#include <cstdint>
#include <deque>
#include <vector>

namespace dm::prepare {

// A rectangle of the source plane.
struct Area {
    std::int32_t x = 0, y = 0, width = 0, height = 0;
};

enum class Enlarge {
    Smooth,  // bilinear, for photos and drawings with grey levels
    Nearest, // hard pixel edges, for pictures that are already black and white
};

// For each target index, the source indexes it reads and their weights,
// which add up to one.
struct Taps {
    std::vector<std::int32_t> first; // first source index of each target index
    std::vector<std::size_t> start;  // where its weights begin in `weights`; one extra at the end
    std::vector<float> weights;

    std::size_t count(std::size_t i) const { return start[i + 1] - start[i]; }
};

// The area of the source's rows brought to width x height, a row at a time:
// memory for a few rows of the source and the target, whatever the number of
// rows. Shrinking averages the source area each target pixel covers,
// counting partly covered pixels by the part covered; enlarging follows
// `enlarge`. Each direction is sized on its own, the shrinking one first.
// The rows above the area are read and passed over; those below it are left
// unread.
class SizedRows {
public:
    SizedRows(GreySource& source, Area area, std::int32_t width, std::int32_t height,
              Enlarge enlarge);

    std::int32_t width() const { return width_; }
    std::int32_t height() const { return height_; }
    // The next target row, valid until the next call.
    const std::uint16_t* next();

private:
    // The next source row of the area, made ready for the vertical pass.
    const float* nextSourceRow();

    GreySource& source_;
    Area area_;
    std::int32_t width_, height_;
    Taps across_, down_;
    bool verticalFirst_;
    std::int32_t passWidth_;              // of the rows the vertical pass adds up
    std::int32_t read_ = 0;               // rows of the area read so far
    std::int32_t out_ = 0;                // the next target row
    std::deque<std::vector<float>> open_; // sums of target rows out_, out_ + 1, ...
    std::vector<float> in_, mid_;
    std::vector<std::uint16_t> row_;
};

} // namespace dm::prepare

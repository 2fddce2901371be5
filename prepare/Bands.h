#pragma once

#include "prepare/Grey.h"
#include "prepare/Prepare.h"
#include "prepare/Resize.h"
#include "prepare/Tone.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace dm::prepare {

// Where the oriented picture goes: the area of it that is used, and the
// place in the result it is sized into.
struct Placement {
    Size result;
    Area source;
    Area place;

    bool resizes() const {
        return source.x != 0 || source.y != 0 || source.width != place.width ||
               source.height != place.height;
    }
    bool enlarges() const { return place.width > source.width || place.height > source.height; }
};

// The placement of a w x h oriented picture in a result of the size
// resultSize() gives.
Placement placementFor(std::int32_t w, std::int32_t h, Size result, const Options& o);

// Opens the oriented picture's brightness rows from the top, again at each
// call: Otsu's threshold reads them twice.
using GreyOpener = std::function<std::unique_ptr<GreySource>()>;

// What a run of bands keeps between the two passes of Otsu's threshold: the
// sized rows when they take at most this many bytes, else the picture is read
// again. A picture from a file is also read to its end, so that damage below
// the part used is refused as reading it whole would refuse it.
struct BandMemory {
    std::uint64_t keepSized;
    bool readToEnd;
};

// The prepared picture a row at a time: sized, toned or dithered, inverted,
// placed on its paper. Memory for a few rows of the source and of the result,
// plus what BandMemory allows.
class Bands {
public:
    Bands(GreyOpener open, const Placement& placement, const Options& options, Enlarge enlarge,
          BandMemory memory);

    int threshold() const { return threshold_; }
    // The next row of the result, placement.result.width colours.
    void next(Color* out);

private:
    const std::uint16_t* nextContent();
    void start();

    GreyOpener open_;
    Placement placement_;
    Enlarge enlarge_;
    BandMemory memory_;
    Color dark_, paper_;
    int threshold_;
    std::unique_ptr<GreySource> source_;
    std::optional<SizedRows> sized_;
    std::optional<GreyPlane> kept_;
    std::optional<PlaneRows> keptRows_;
    std::unique_ptr<Toner> toner_;
    Dither dither_;
    std::int32_t y_ = 0;
};

} // namespace dm::prepare

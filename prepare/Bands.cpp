/*
 * Fits a picture into its result and then gives out that result as two-colour rows from the top.
 * placementFor() settles which part of the source is used and which part of the result it covers;
 * Bands opens the source, sizes it where the two differ, and passes each row through a Toner. With
 * an automatic threshold the constructor first reads all the content for a histogram, then replays
 * kept rows or opens the source again. Each next() call moves one row down, with no way back.
 */
#include "prepare/Bands.h"

#include <algorithm>

namespace dm::prepare {

namespace {

// The nearest whole number, halves up, for a numerator that is not negative: 5 / 2 gives (10 + 2)
// / 4 = 3.
std::int32_t rounded(std::int64_t numerator, std::int64_t denominator) {
    return static_cast<std::int32_t>((2 * numerator + denominator) / (2 * denominator));
}

} // namespace

Placement placementFor(std::int32_t w, std::int32_t h, Size result, const Options& o) {
    Placement placement{result, {0, 0, w, h}, {0, 0, result.width, result.height}};
    if (o.width == 0 || w == 0 || h == 0)
        return placement;
    const std::int32_t tw = o.width, th = o.height;
    const bool wider = std::int64_t{w} * th >= std::int64_t{h} * tw; // than the target
    switch (o.fit) {
    case Fit::Stretch:
        break;
    case Fit::Inside:
        // 400 x 300 in 200 x 200 is wider, so it takes the full width and 300 * 200 / 400 = 150
        // rows, from y 25. The minimum of 1 keeps a 1000 x 1 picture from vanishing.
        if (wider)
            placement.place.height = std::max(1, rounded(std::int64_t{h} * tw, w));
        else
            placement.place.width = std::max(1, rounded(std::int64_t{w} * th, h));
        placement.place.x = (tw - placement.place.width) / 2;
        placement.place.y = (th - placement.place.height) / 2;
        break;
    case Fit::Fill:
        // 400 x 300 filling 200 x 200 keeps its full height and uses 200 * 300 / 200 = 300
        // columns, from x 50.
        if (wider)
            placement.source.width = std::clamp(rounded(std::int64_t{tw} * h, th), 1, w);
        else
            placement.source.height = std::clamp(rounded(std::int64_t{th} * w, tw), 1, h);
        placement.source.x = (w - placement.source.width) / 2;
        placement.source.y = (h - placement.source.height) / 2;
        break;
    }
    return placement;
}

Bands::Bands(GreyOpener open, const Placement& placement, const Options& options, Enlarge enlarge,
             BandMemory memory)
    : open_(std::move(open)), placement_(placement), enlarge_(enlarge), memory_(memory),
      dark_(options.invert ? kWhite : kBlack), paper_(options.invert ? kBlack : kWhite),
      threshold_(options.threshold), dither_(options.dither) {
    const Area& place = placement_.place;
    start();
    if (options.autoThreshold) {
        // Sized rows are kept when they are small; rows as they stand cost
        // no more to read again than to keep.
        const bool keep =
            placement_.resizes() && std::uint64_t{2} * static_cast<std::uint64_t>(place.width) *
                                            static_cast<std::uint64_t>(place.height) <=
                                        memory_.keepSized;
        if (keep)
            kept_.emplace(place.width, place.height);
        Histogram histogram;
        for (std::int32_t y = 0; y < place.height; ++y) {
            const std::uint16_t* row = nextContent();
            histogram.add(row, place.width);
            if (keep)
                std::copy(row, row + place.width, kept_->row(y));
        }
        threshold_ = histogram.otsuThreshold();
        if (memory_.readToEnd)
            source_->readRest();
        if (keep) {
            // The sized rows were built over *source_, so they go first. With source_ empty,
            // next() has nothing left to read to the end.
            sized_.reset();
            source_.reset();
            keptRows_.emplace(*kept_);
        } else {
            start();
        }
    }
    toner_ = std::make_unique<Toner>(place.width, threshold_, dither_);
}

void Bands::start() {
    sized_.reset();
    source_ = open_();
    if (placement_.resizes())
        sized_.emplace(*source_, placement_.source, placement_.place.width, placement_.place.height,
                       enlarge_);
}

const std::uint16_t* Bands::nextContent() {
    if (keptRows_)
        return keptRows_->next();
    // Unsized rows can be wider than the place: 101 x 100 filling 100 x 100 is cropped to 100
    // columns from x 0, so resizes() is false and the last column is simply not looked at.
    return sized_ ? sized_->next() : source_->next();
}

void Bands::next(Color* out) {
    const Area& place = placement_.place;
    const std::int32_t y = y_++;
    if (y < place.y || y >= place.y + place.height) {
        std::fill(out, out + placement_.result.width, paper_);
        return;
    }
    std::fill(out, out + place.x, paper_);
    std::fill(out + place.x + place.width, out + placement_.result.width, paper_);
    toner_->row(nextContent(), out + place.x, dark_, paper_);
    if (y + 1 == place.y + place.height && memory_.readToEnd && source_)
        source_->readRest();
}

} // namespace dm::prepare

/*
 * Resamples a rectangle of grey rows in two separate passes, across and down, with the weights of
 * each direction worked out once. A call for a target row reads just the source rows still
 * missing, adds each to the running sums of the target rows that use it, then finishes and drops
 * the oldest sum. The source is read forwards only, so target rows come in order, at most `height`
 * of them.
 */
#include "prepare/Resize.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

namespace dm::prepare {

namespace {

// `first` must not decrease from one target index to the next: SizedRows::next() stops its search
// at the first row that starts too late.
Taps tapsFor(std::int32_t size, std::int32_t to, Enlarge enlarge) {
    Taps taps;
    taps.first.reserve(static_cast<std::size_t>(to));
    taps.start.reserve(static_cast<std::size_t>(to) + 1);
    taps.start.push_back(0);
    const double scale = static_cast<double>(size) / to;
    for (std::int32_t i = 0; i < to; ++i) {
        if (size == to) {
            taps.first.push_back(i);
            taps.weights.push_back(1.0f);
        } else if (size > to) {
            // Target pixel i covers the source from i * scale to (i + 1) * scale. For 5 to 2 the
            // scale is 2.5: pixel 0 takes 0.4, 0.4, 0.2 of sources 0 to 2, pixel 1 takes 0.2, 0.4,
            // 0.4 of sources 2 to 4.
            const double begin = i * scale, end = (i + 1) * scale;
            const auto k0 = static_cast<std::int32_t>(begin);
            // Rounding can carry the end just past the last source pixel, hence the cap.
            const auto k1 = std::min(size, static_cast<std::int32_t>(std::ceil(end)));
            taps.first.push_back(k0);
            for (std::int32_t k = k0; k < k1; ++k) {
                const double covered = std::min<double>(end, k + 1) - std::max<double>(begin, k);
                taps.weights.push_back(static_cast<float>(covered / scale));
            }
        } else if (enlarge == Enlarge::Nearest) {
            taps.first.push_back(static_cast<std::int32_t>((i + 0.5) * scale));
            taps.weights.push_back(1.0f);
        } else {
            // Pixel centres are lined up: 2 to 4 puts the targets at 0 (held up from -0.25), 0.25,
            // 0.75 and 1.25. At or past the last source pixel there is no right neighbour, so that
            // pixel gets the whole weight.
            const double centre = std::max(0.0, (i + 0.5) * scale - 0.5);
            const auto k0 = std::min(size - 1, static_cast<std::int32_t>(centre));
            const double part = centre - k0;
            taps.first.push_back(k0);
            if (k0 + 1 < size) {
                taps.weights.push_back(static_cast<float>(1.0 - part));
                taps.weights.push_back(static_cast<float>(part));
            } else {
                taps.weights.push_back(1.0f);
            }
        }
        taps.start.push_back(taps.weights.size());
    }
    return taps;
}

template <class T> T sample(float v) {
    // Floats go from the first pass to the second unrounded, so rounding happens once, at the end.
    if constexpr (std::is_same_v<T, float>)
        return v;
    else
        return static_cast<T>(std::clamp(v + 0.5f, 0.0f, static_cast<float>(kGreyWhite)));
}

// Target pixel x is the weighted sum of the source pixels its taps name.
template <class In, class Out>
void horizontalRow(const In* src, const Taps& taps, Out* dst, std::int32_t width) {
    for (std::int32_t x = 0; x < width; ++x) {
        const std::size_t i = static_cast<std::size_t>(x);
        const In* s = src + taps.first[i];
        const float* w = taps.weights.data() + taps.start[i];
        float sum = 0.0f;
        for (std::size_t k = 0, n = taps.count(i); k < n; ++k)
            sum += w[k] * static_cast<float>(s[k]);
        dst[x] = sample<Out>(sum);
    }
}

} // namespace

// Members are initialised in the order they are declared, so verticalFirst_ and passWidth_ must
// stay ahead of in_. The source is held by reference and must outlive this object.
SizedRows::SizedRows(GreySource& source, Area area, std::int32_t width, std::int32_t height,
                     Enlarge enlarge)
    : source_(source), area_(area), width_(width), height_(height),
      across_(tapsFor(area.width, width, enlarge)), down_(tapsFor(area.height, height, enlarge)),
      // The pass that shrinks goes first, so the second one reads fewer samples.
      verticalFirst_(std::int64_t{area.width} * height <= std::int64_t{width} * area.height),
      passWidth_(verticalFirst_ ? area.width : width), in_(static_cast<std::size_t>(passWidth_)),
      row_(static_cast<std::size_t>(width)) {}

const float* SizedRows::nextSourceRow() {
    if (read_ == 0)
        for (std::int32_t y = 0; y < area_.y; ++y)
            source_.next();
    const std::uint16_t* grey = source_.next() + area_.x;
    ++read_;
    if (verticalFirst_)
        std::copy(grey, grey + area_.width, in_.begin());
    else
        horizontalRow(grey, across_, in_.data(), width_);
    return in_.data();
}

const std::uint16_t* SizedRows::next() {
    const auto y = static_cast<std::size_t>(out_);
    const std::int32_t end = down_.first[y] + static_cast<std::int32_t>(down_.count(y));
    // Enlarging 2 rows to 4 smoothly, the first call reads both source rows and completes all four
    // sums; the next three calls read nothing.
    while (read_ < end) {
        const std::int32_t r = read_;
        const float* in = nextSourceRow();
        // Every target row from this one on whose taps take source row r adds
        // it, in the order of its taps: the sums come out as if each target
        // row had read its rows at once.
        for (std::size_t j = y; j < static_cast<std::size_t>(height_) && down_.first[j] <= r; ++j) {
            const auto k = static_cast<std::size_t>(r - down_.first[j]);
            if (k >= down_.count(j))
                continue;
            while (open_.size() <= j - y)
                open_.emplace_back(static_cast<std::size_t>(passWidth_), 0.0f);
            const float weight = down_.weights[down_.start[j] + k];
            float* sum = open_[j - y].data();
            for (std::int32_t x = 0; x < passWidth_; ++x)
                sum[x] += weight * in[x];
        }
    }
    const std::vector<float>& sum = open_.front();
    if (verticalFirst_)
        horizontalRow(sum.data(), across_, row_.data(), width_);
    else
        for (std::int32_t x = 0; x < width_; ++x)
            row_[static_cast<std::size_t>(x)] =
                sample<std::uint16_t>(sum[static_cast<std::size_t>(x)]);
    // Keeps open_[0] the sum of row out_ once that moves on; the result is already in row_.
    open_.pop_front();
    ++out_;
    return row_.data();
}

} // namespace dm::prepare

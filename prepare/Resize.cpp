#include "prepare/Resize.h"

#include <algorithm>
#include <cmath>
#include <type_traits>
#include <vector>

namespace dm::prepare {

namespace {

// For each target index, the source indexes it reads and their weights,
// which add up to one.
struct Taps {
    std::vector<std::int32_t> first; // first source index of each target index
    std::vector<std::size_t> start;  // where its weights begin in `weights`; one extra at the end
    std::vector<float> weights;

    std::size_t count(std::size_t i) const { return start[i + 1] - start[i]; }
};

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
            const double begin = i * scale, end = (i + 1) * scale;
            const auto k0 = static_cast<std::int32_t>(begin);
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

// A plane of any sample type, read and written through the same two passes.
template <class T> struct Plane {
    std::int32_t width, height;
    T* data;
    T* row(std::int32_t y) const {
        return data + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
    }
};

float valueOf(float v) {
    return v;
}
float valueOf(std::uint16_t v) {
    return v;
}
float valueOf(Color c) {
    return greyOf(c);
}

template <class T> T sample(float v) {
    if constexpr (std::is_same_v<T, float>)
        return v;
    else
        return static_cast<T>(std::clamp(v + 0.5f, 0.0f, static_cast<float>(kGreyWhite)));
}

// Both passes read the source from column x0 and row y0 on.

// Target row y is the weighted sum of whole source rows: every column at once,
// which the compiler vectorises.
template <class In, class Out>
void verticalPass(Plane<const In> in, std::int32_t x0, std::int32_t y0, const Taps& taps,
                  Plane<Out> out) {
    std::vector<float> sum(static_cast<std::size_t>(out.width));
    for (std::int32_t y = 0; y < out.height; ++y) {
        std::fill(sum.begin(), sum.end(), 0.0f);
        const std::size_t n = taps.count(static_cast<std::size_t>(y));
        const float* w = taps.weights.data() + taps.start[static_cast<std::size_t>(y)];
        for (std::size_t k = 0; k < n; ++k) {
            const In* src = in.row(y0 + taps.first[static_cast<std::size_t>(y)] +
                                   static_cast<std::int32_t>(k)) +
                            x0;
            const float weight = w[k];
            for (std::int32_t x = 0; x < out.width; ++x)
                sum[static_cast<std::size_t>(x)] += weight * valueOf(src[x]);
        }
        Out* dst = out.row(y);
        for (std::int32_t x = 0; x < out.width; ++x)
            dst[x] = sample<Out>(sum[static_cast<std::size_t>(x)]);
    }
}

template <class In, class Out>
void horizontalPass(Plane<const In> in, std::int32_t x0, std::int32_t y0, const Taps& taps,
                    Plane<Out> out) {
    for (std::int32_t y = 0; y < out.height; ++y) {
        const In* src = in.row(y0 + y) + x0;
        Out* dst = out.row(y);
        for (std::int32_t x = 0; x < out.width; ++x) {
            const std::size_t i = static_cast<std::size_t>(x);
            const In* s = src + taps.first[i];
            const float* w = taps.weights.data() + taps.start[i];
            float sum = 0.0f;
            for (std::size_t k = 0, n = taps.count(i); k < n; ++k)
                sum += w[k] * valueOf(s[k]);
            dst[x] = sample<Out>(sum);
        }
    }
}

} // namespace

namespace {

template <class In>
GreyPlane resizeFrom(Plane<const In> in, Area area, std::int32_t width, std::int32_t height,
                     Enlarge enlarge) {
    const Taps across = tapsFor(area.width, width, enlarge);
    const Taps down = tapsFor(area.height, height, enlarge);
    GreyPlane out(width, height);
    const Plane<std::uint16_t> target{width, height, out.values.data()};
    // The pass that shrinks goes first, so the second one reads fewer samples.
    std::vector<float> between;
    if (std::int64_t{area.width} * height <= std::int64_t{width} * area.height) {
        between.resize(static_cast<std::size_t>(area.width) * static_cast<std::size_t>(height));
        const Plane<float> mid{area.width, height, between.data()};
        verticalPass(in, area.x, area.y, down, mid);
        horizontalPass(Plane<const float>{mid.width, mid.height, mid.data}, 0, 0, across, target);
    } else {
        between.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(area.height));
        const Plane<float> mid{width, area.height, between.data()};
        horizontalPass(in, area.x, area.y, across, mid);
        verticalPass(Plane<const float>{mid.width, mid.height, mid.data}, 0, 0, down, target);
    }
    return out;
}

} // namespace

GreyPlane resize(const GreyPlane& plane, Area area, std::int32_t width, std::int32_t height,
                 Enlarge enlarge) {
    return resizeFrom(Plane<const std::uint16_t>{plane.width, plane.height, plane.values.data()},
                      area, width, height, enlarge);
}

GreyPlane resize(const Image& picture, Area area, std::int32_t width, std::int32_t height,
                 Enlarge enlarge) {
    return resizeFrom(Plane<const Color>{picture.width(), picture.height(), picture.row(0)}, area,
                      width, height, enlarge);
}

} // namespace dm::prepare

#include "prepare/Tone.h"

#include <algorithm>
#include <vector>

namespace dm::prepare {

void Histogram::add(const std::uint16_t* row, std::int32_t width) {
    for (std::int32_t x = 0; x < width; ++x)
        ++counts_[row[x] / kGreyStep];
}

int Histogram::otsuThreshold() const {
    double total = 0, weighted = 0;
    for (int level = 0; level < 256; ++level) {
        total += static_cast<double>(counts_[level]);
        weighted += static_cast<double>(counts_[level]) * level;
    }
    // Between-class variance of the split "dark below t", for t = 1..255.
    double best = -1, darkCount = 0, darkSum = 0;
    int first = 128, last = 128;
    for (int t = 1; t < 256; ++t) {
        darkCount += static_cast<double>(counts_[t - 1]);
        darkSum += static_cast<double>(counts_[t - 1]) * (t - 1);
        const double lightCount = total - darkCount;
        if (darkCount == 0 || lightCount == 0)
            continue;
        const double meanGap = darkSum / darkCount - (weighted - darkSum) / lightCount;
        const double variance = darkCount * lightCount * meanGap * meanGap;
        if (variance > best * (1 + 1e-12)) {
            best = variance;
            first = last = t;
        } else if (variance >= best * (1 - 1e-12)) {
            last = t;
        }
    }
    return (first + last) / 2;
}

// One way of toning, a row at a time.
struct Toner::Method {
    virtual ~Method() = default;
    virtual void row(const std::uint16_t* in, Color* out, Color dark, Color light) = 0;
};

namespace {

class Threshold : public Toner::Method {
public:
    Threshold(std::int32_t width, std::int32_t level) : width_(width), level_(level) {}
    void row(const std::uint16_t* in, Color* dst, Color dark, Color light) override {
        for (std::int32_t x = 0; x < width_; ++x)
            dst[x] = in[x] < level_ ? dark : light;
    }

private:
    std::int32_t width_;
    std::int32_t level_;
};

// Error diffusion, serpentine: even rows run left to right, odd rows right to
// left with the kernel mirrored. Errors are kept multiplied by the kernel's
// divisor so no part of them is lost on the way; the error passed along the
// row stays in registers, which keeps the chain from pixel to pixel short.
// Only the errors of the rows the kernel reaches are kept.
class Diffusion {
public:
    Diffusion(std::int32_t width, std::int32_t level, int errorRows)
        : width_(width), level_(level), stride_(static_cast<std::size_t>(width) + 2 * kMargin),
          errors_(stride_ * static_cast<std::size_t>(errorRows), 0), errorRows_(errorRows) {}

    std::int32_t width() const { return width_; }
    // Error row `ahead` rows below row y, with room for two pixels either side.
    std::int32_t* errors(std::int32_t y, int ahead) {
        return errors_.data() + stride_ * static_cast<std::size_t>((y + ahead) % errorRows_) +
               kMargin;
    }
    void clear(std::int32_t y) {
        std::int32_t* row = errors(y, 0) - kMargin;
        std::fill(row, row + stride_, 0);
    }
    // The decision for one pixel whose diffused error is `incoming`; returns
    // the error it leaves.
    std::int32_t decide(const std::uint16_t* in, Color* dst, std::int32_t x, std::int32_t incoming,
                        Color dark, Color light) const {
        const std::int32_t value = in[x] + incoming;
        const bool isDark = value < level_;
        dst[x] = isDark ? dark : light;
        return isDark ? value : value - kGreyWhite;
    }

private:
    static constexpr std::int32_t kMargin = 2;
    std::int32_t width_;
    std::int32_t level_;
    std::size_t stride_;
    std::vector<std::int32_t> errors_;
    int errorRows_;
};

//          *  7
//    3  5  1      (sixteenths)
template <int Dir>
void floydSteinbergRow(Diffusion& d, std::int32_t y, const std::uint16_t* in, Color* dst,
                       Color dark, Color light) {
    std::int32_t* here = d.errors(y, 0);
    std::int32_t* below = d.errors(y, 1);
    const std::int32_t w = d.width();
    std::int32_t carry = 0;
    for (std::int32_t i = 0; i < w; ++i) {
        const std::int32_t x = Dir > 0 ? i : w - 1 - i;
        const std::int32_t e = d.decide(in, dst, x, (here[x] + carry) >> 4, dark, light);
        carry = 7 * e;
        below[x - Dir] += 3 * e;
        below[x] += 5 * e;
        below[x + Dir] += e;
    }
}

//       *  1  1
//    1  1  1
//       1         (eighths; a quarter of the error is dropped)
template <int Dir>
void atkinsonRow(Diffusion& d, std::int32_t y, const std::uint16_t* in, Color* dst, Color dark,
                 Color light) {
    std::int32_t* here = d.errors(y, 0);
    std::int32_t* below = d.errors(y, 1);
    std::int32_t* twoBelow = d.errors(y, 2);
    const std::int32_t w = d.width();
    std::int32_t next = 0, afterNext = 0;
    for (std::int32_t i = 0; i < w; ++i) {
        const std::int32_t x = Dir > 0 ? i : w - 1 - i;
        const std::int32_t e = d.decide(in, dst, x, (here[x] + next) >> 3, dark, light);
        next = afterNext + e;
        afterNext = e;
        below[x - Dir] += e;
        below[x] += e;
        below[x + Dir] += e;
        twoBelow[x] += e;
    }
}

using DiffusionRow = void (*)(Diffusion&, std::int32_t, const std::uint16_t*, Color*, Color, Color);

template <DiffusionRow Forward, DiffusionRow Backward> class Diffuse : public Toner::Method {
public:
    Diffuse(std::int32_t width, std::int32_t level, int errorRows)
        : diffusion_(width, level, errorRows) {}
    void row(const std::uint16_t* in, Color* dst, Color dark, Color light) override {
        (y_ % 2 == 0 ? Forward : Backward)(diffusion_, y_, in, dst, dark, light);
        diffusion_.clear(y_);
        ++y_;
    }

private:
    Diffusion diffusion_;
    std::int32_t y_ = 0;
};

// The recursive Bayer matrix of side 2^bits: cell (x, y) interleaves the bits
// of x ^ y and y, the finest bit weighing most.
int bayerIndex(std::uint32_t x, std::uint32_t y, int bits) {
    int index = 0;
    for (int b = 0; b < bits; ++b) {
        const std::uint32_t xb = (x >> b) & 1, yb = (y >> b) & 1;
        index |= static_cast<int>(((xb ^ yb) << 1 | yb) << (2 * (bits - 1 - b)));
    }
    return index;
}

class Ordered : public Toner::Method {
public:
    // Cell i turns dark below (i + 1/2) / cells of white, shifted by the
    // threshold; each of the side rows of the matrix is laid out across the
    // whole width, so the loop over a row is one comparison per pixel.
    Ordered(std::int32_t width, std::int32_t level, int bits)
        : width_(width), side_(1 << bits),
          levels_(static_cast<std::size_t>(width) * static_cast<std::size_t>(side_)) {
        const std::int32_t cells = side_ * side_;
        const auto w = static_cast<std::size_t>(width);
        for (std::int32_t y = 0; y < side_; ++y)
            for (std::size_t x = 0; x < w; ++x)
                levels_[static_cast<std::size_t>(y) * w + x] =
                    (2 * bayerIndex(static_cast<std::uint32_t>(x) & (side_ - 1),
                                    static_cast<std::uint32_t>(y), bits) +
                     1) *
                        kGreyWhite / (2 * cells) +
                    level - 128 * kGreyStep;
    }
    void row(const std::uint16_t* in, Color* dst, Color dark, Color light) override {
        const std::int32_t* cellRow = levels_.data() + static_cast<std::size_t>(y_ % side_) *
                                                           static_cast<std::size_t>(width_);
        for (std::int32_t x = 0; x < width_; ++x)
            dst[x] = in[x] < cellRow[x] ? dark : light;
        ++y_;
    }

private:
    std::int32_t width_;
    std::int32_t side_;
    std::vector<std::int32_t> levels_;
    std::int32_t y_ = 0;
};

std::unique_ptr<Toner::Method> methodFor(std::int32_t width, int threshold, Dither dither) {
    const std::int32_t level = threshold * kGreyStep;
    switch (dither) {
    case Dither::None:
        break;
    case Dither::FloydSteinberg:
        return std::make_unique<Diffuse<floydSteinbergRow<1>, floydSteinbergRow<-1>>>(width, level,
                                                                                      2);
    case Dither::Atkinson:
        return std::make_unique<Diffuse<atkinsonRow<1>, atkinsonRow<-1>>>(width, level, 3);
    case Dither::Bayer4:
        return std::make_unique<Ordered>(width, level, 2);
    case Dither::Bayer8:
        return std::make_unique<Ordered>(width, level, 3);
    }
    return std::make_unique<Threshold>(width, level);
}

} // namespace

Toner::Toner(std::int32_t width, int threshold, Dither dither)
    : method_(methodFor(width, threshold, dither)) {}

Toner::~Toner() = default;

void Toner::row(const std::uint16_t* in, Color* out, Color dark, Color light) {
    method_->row(in, out, dark, light);
}

} // namespace dm::prepare

#include "prepare/Tone.h"

#include <array>
#include <vector>

namespace dm::prepare {

int otsuThreshold(GreyRows rows) {
    std::array<std::uint64_t, 256> histogram{};
    for (std::int32_t y = 0; y < rows.height(); ++y) {
        const std::uint16_t* in = rows.row(y);
        for (std::int32_t x = 0; x < rows.width(); ++x)
            ++histogram[in[x] / kGreyStep];
    }
    double total = 0, weighted = 0;
    for (int level = 0; level < 256; ++level) {
        total += static_cast<double>(histogram[level]);
        weighted += static_cast<double>(histogram[level]) * level;
    }
    // Between-class variance of the split "dark below t", for t = 1..255.
    double best = -1, darkCount = 0, darkSum = 0;
    int first = 128, last = 128;
    for (int t = 1; t < 256; ++t) {
        darkCount += static_cast<double>(histogram[t - 1]);
        darkSum += static_cast<double>(histogram[t - 1]) * (t - 1);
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

namespace {

// Writes the dark/light decisions into the picture.
class Writer {
public:
    explicit Writer(const Ink& ink) : ink_(ink) {}
    Color* row(std::int32_t y) const { return ink_.picture->row(ink_.y + y) + ink_.x; }
    Color colour(bool dark) const { return dark ? ink_.dark : ink_.light; }

private:
    Ink ink_;
};

void threshold(GreyRows& rows, std::int32_t level, const Writer& out) {
    for (std::int32_t y = 0; y < rows.height(); ++y) {
        const std::uint16_t* in = rows.row(y);
        Color* dst = out.row(y);
        for (std::int32_t x = 0; x < rows.width(); ++x)
            dst[x] = out.colour(in[x] < level);
    }
}

// Error diffusion, serpentine: even rows run left to right, odd rows right to
// left with the kernel mirrored. Errors are kept multiplied by the kernel's
// divisor so no part of them is lost on the way; the error passed along the
// row stays in registers, which keeps the chain from pixel to pixel short.
class Diffusion {
public:
    Diffusion(GreyRows& rows, std::int32_t level, const Writer& out, int errorRows)
        : rows_(rows), level_(level), out_(out),
          stride_(static_cast<std::size_t>(rows.width()) + 2 * kMargin),
          errors_(stride_ * static_cast<std::size_t>(errorRows), 0), errorRows_(errorRows) {}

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
    std::int32_t decide(const std::uint16_t* in, Color* dst, std::int32_t x,
                        std::int32_t incoming) const {
        const std::int32_t value = in[x] + incoming;
        const bool dark = value < level_;
        dst[x] = out_.colour(dark);
        return dark ? value : value - kGreyWhite;
    }
    GreyRows& rows() { return rows_; }
    const Writer& out() const { return out_; }

private:
    static constexpr std::int32_t kMargin = 2;
    GreyRows& rows_;
    std::int32_t level_;
    Writer out_;
    std::size_t stride_;
    std::vector<std::int32_t> errors_;
    int errorRows_;
};

//          *  7
//    3  5  1      (sixteenths)
template <int Dir> void floydSteinbergRow(Diffusion& d, std::int32_t y) {
    const std::uint16_t* in = d.rows().row(y);
    Color* dst = d.out().row(y);
    std::int32_t* here = d.errors(y, 0);
    std::int32_t* below = d.errors(y, 1);
    const std::int32_t w = d.rows().width();
    std::int32_t carry = 0;
    for (std::int32_t i = 0; i < w; ++i) {
        const std::int32_t x = Dir > 0 ? i : w - 1 - i;
        const std::int32_t e = d.decide(in, dst, x, (here[x] + carry) >> 4);
        carry = 7 * e;
        below[x - Dir] += 3 * e;
        below[x] += 5 * e;
        below[x + Dir] += e;
    }
}

//       *  1  1
//    1  1  1
//       1         (eighths; a quarter of the error is dropped)
template <int Dir> void atkinsonRow(Diffusion& d, std::int32_t y) {
    const std::uint16_t* in = d.rows().row(y);
    Color* dst = d.out().row(y);
    std::int32_t* here = d.errors(y, 0);
    std::int32_t* below = d.errors(y, 1);
    std::int32_t* twoBelow = d.errors(y, 2);
    const std::int32_t w = d.rows().width();
    std::int32_t next = 0, afterNext = 0;
    for (std::int32_t i = 0; i < w; ++i) {
        const std::int32_t x = Dir > 0 ? i : w - 1 - i;
        const std::int32_t e = d.decide(in, dst, x, (here[x] + next) >> 3);
        next = afterNext + e;
        afterNext = e;
        below[x - Dir] += e;
        below[x] += e;
        below[x + Dir] += e;
        twoBelow[x] += e;
    }
}

template <void (*Forward)(Diffusion&, std::int32_t), void (*Backward)(Diffusion&, std::int32_t)>
void diffuse(GreyRows& rows, std::int32_t level, const Writer& out, int errorRows) {
    Diffusion d(rows, level, out, errorRows);
    for (std::int32_t y = 0; y < rows.height(); ++y) {
        (y % 2 == 0 ? Forward : Backward)(d, y);
        d.clear(y);
    }
}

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

void ordered(GreyRows& rows, std::int32_t level, int bits, const Writer& out) {
    const std::int32_t side = 1 << bits;
    const std::int32_t cells = side * side;
    // Cell i turns dark below (i + 1/2) / cells of white, shifted by the
    // threshold; each of the side rows of the matrix is laid out across the
    // whole width, so the loop over a row is one comparison per pixel.
    const std::size_t w = static_cast<std::size_t>(rows.width());
    std::vector<std::int32_t> levels(w * static_cast<std::size_t>(side));
    for (std::int32_t y = 0; y < side; ++y)
        for (std::size_t x = 0; x < w; ++x)
            levels[static_cast<std::size_t>(y) * w + x] =
                (2 * bayerIndex(static_cast<std::uint32_t>(x) & (side - 1),
                                static_cast<std::uint32_t>(y), bits) +
                 1) *
                    kGreyWhite / (2 * cells) +
                level - 128 * kGreyStep;
    for (std::int32_t y = 0; y < rows.height(); ++y) {
        const std::uint16_t* in = rows.row(y);
        const std::int32_t* cellRow = levels.data() + static_cast<std::size_t>(y % side) * w;
        Color* dst = out.row(y);
        for (std::int32_t x = 0; x < rows.width(); ++x)
            dst[x] = out.colour(in[x] < cellRow[x]);
    }
}

} // namespace

void tone(GreyRows rows, int thresholdLevel, Dither dither, Ink ink) {
    const Writer out(ink);
    const std::int32_t level = thresholdLevel * kGreyStep;
    switch (dither) {
    case Dither::None:
        threshold(rows, level, out);
        break;
    case Dither::FloydSteinberg:
        diffuse<floydSteinbergRow<1>, floydSteinbergRow<-1>>(rows, level, out, 2);
        break;
    case Dither::Atkinson:
        diffuse<atkinsonRow<1>, atkinsonRow<-1>>(rows, level, out, 3);
        break;
    case Dither::Bayer4:
        ordered(rows, level, 2, out);
        break;
    case Dither::Bayer8:
        ordered(rows, level, 3, out);
        break;
    }
}

} // namespace dm::prepare

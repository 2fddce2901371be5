#pragma once

#include "base/Error.h"
#include "picture/Bmp.h"

#include <algorithm>
#include <cstdint>
#include <span>

namespace dm {

// Walks run-length encoded 8-bit (bitsPerIndex 8) or 4-bit (bitsPerIndex 4)
// picture data and tells the sink, row by row in file order (bottom row
// first), what each pixel holds; every pixel of the picture exactly once:
//
//   sink.run(y, x, count, first, second)  count pixels from column x of row y,
//                                         alternating the indices first and
//                                         second (equal at 8 bits)
//   sink.literal(y, x, count, bytes)      count pixels given one by one: a byte
//                                         each, or a nibble each, high first
//
// Pixels the data skips with end-of-line, delta or end-of-picture come as runs
// of index 0; runs past the right edge or the top are dropped. Data that ends
// inside a command, or ends before the picture is complete without an
// end-of-picture marker, throws "Stream read error".
template <class Sink>
void walkRle(std::span<const std::uint8_t> data, int bitsPerIndex, std::int32_t width,
             std::int32_t height, Sink& sink);

namespace rle {

template <class Sink> class Walker {
public:
    Walker(Sink& sink, std::int32_t width, std::int32_t height, int bitsPerIndex)
        : sink_(sink), width_(width), height_(height), bits_(bitsPerIndex) {}

    bool complete() const { return y_ >= height_ || (y_ == height_ - 1 && x_ >= width_); }

    void endLine() {
        x_ = 0;
        ++y_;
    }
    void move(int dx, int dy) {
        x_ += dx;
        y_ += dy;
    }

    // A run of `count` pixels; 4-bit runs alternate the two nibbles of `value`.
    void run(int count, std::uint8_t value) {
        if (const std::int32_t n = visible(count)) {
            const std::uint8_t first = bits_ == 8 ? value : value >> 4;
            const std::uint8_t second = bits_ == 8 ? value : value & 0x0F;
            sink_.run(y(), x(), n, first, second);
            told(n);
        }
        x_ += count;
    }

    // `count` pixels given one by one.
    void literal(const std::uint8_t* bytes, int count) {
        if (const std::int32_t n = visible(count)) {
            sink_.literal(y(), x(), n, bytes);
            told(n);
        }
        x_ += count;
    }

    // Tells the sink about every pixel not yet told, as index 0.
    void finish() { skipTo(height_, 0); }

private:
    std::int32_t x() const { return static_cast<std::int32_t>(x_); }
    std::int32_t y() const { return static_cast<std::int32_t>(y_); }

    // How many of `count` pixels from the current place fall inside the
    // picture; the skipped pixels before them are told first.
    std::int32_t visible(int count) {
        if (y_ >= height_ || x_ >= width_ || count == 0)
            return 0;
        skipTo(y_, x_);
        return static_cast<std::int32_t>(std::min<std::int64_t>(count, width_ - x_));
    }
    void told(std::int32_t n) { toldX_ += n; }

    void skipTo(std::int64_t y, std::int64_t x) {
        y = std::min<std::int64_t>(y, height_);
        for (; toldY_ < y; ++toldY_, toldX_ = 0)
            if (toldX_ < width_)
                sink_.run(static_cast<std::int32_t>(toldY_), static_cast<std::int32_t>(toldX_),
                          static_cast<std::int32_t>(width_ - toldX_), 0, 0);
        if (toldY_ < height_ && toldX_ < x) {
            sink_.run(static_cast<std::int32_t>(toldY_), static_cast<std::int32_t>(toldX_),
                      static_cast<std::int32_t>(x - toldX_), 0, 0);
            toldX_ = x;
        }
    }

    Sink& sink_;
    std::int64_t width_;
    std::int64_t height_;
    int bits_;
    std::int64_t x_ = 0; // where the next command starts
    std::int64_t y_ = 0;
    std::int64_t toldX_ = 0; // the first pixel the sink has not been told about
    std::int64_t toldY_ = 0;
};

} // namespace rle

template <class Sink>
void walkRle(std::span<const std::uint8_t> data, int bitsPerIndex, std::int32_t width,
             std::int32_t height, Sink& sink) {
    rle::Walker<Sink> out(sink, width, height, bitsPerIndex);
    std::size_t at = 0;
    const auto need = [&](std::size_t n) {
        if (data.size() - at < n)
            throw Error(kStreamReadError);
    };
    // Every command takes at least two bytes, so this ends on any data; what
    // follows the last pixel cannot change the picture and is not read.
    while (!out.complete() && at < data.size()) {
        need(2);
        const std::uint8_t count = data[at];
        const std::uint8_t code = data[at + 1];
        at += 2;
        if (count > 0) {
            out.run(count, code);
            continue;
        }
        switch (code) {
        case 0:
            out.endLine();
            break;
        case 1:
            out.finish();
            return;
        case 2:
            need(2);
            out.move(data[at], data[at + 1]);
            at += 2;
            break;
        default: {
            const std::size_t bytes = bitsPerIndex == 8 ? code : (code + 1u) / 2;
            need(bytes);
            out.literal(data.data() + at, code);
            // Literal runs are padded to a 16-bit boundary; a missing final pad byte is harmless.
            at = std::min(data.size(), at + bytes + (bytes & 1));
            break;
        }
        }
    }
    if (!out.complete())
        throw Error(kStreamReadError);
    out.finish();
}

} // namespace dm

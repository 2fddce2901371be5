// Heap bytes held by preparing rows, against the figure a memory budget
// reserves for it. This program counts every allocation of its own.

#include "prepare/Prepare.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <malloc.h>
#include <memory>
#include <new>
#include <vector>

namespace {

// Bytes in the blocks now live, by usable size. Atomic, because an allocation can come from any
// thread.
std::atomic<std::uint64_t> held{0};
// Highest value held has reached since the test last set it.
std::atomic<std::uint64_t> peak{0};

// Counts the block's usable size, which can exceed the request, because uncounted has only the
// pointer to go by and must take off the same amount. A request for zero asks for one byte, since
// malloc(0) may return null, which would pass for a failure.
void* counted(std::size_t size) {
    void* p = std::malloc(size == 0 ? 1 : size);
    if (p == nullptr)
        throw std::bad_alloc();
    const std::uint64_t now = held += malloc_usable_size(p);
    std::uint64_t top = peak.load();
    // A failed exchange loads the current peak into top, so the loop ends once peak is at least
    // now, whichever thread raised it.
    while (now > top && !peak.compare_exchange_weak(top, now)) {
    }
    return p;
}

void uncounted(void* p) {
    if (p == nullptr)
        return;
    // The size has to be read before the block is freed.
    held -= malloc_usable_size(p);
    std::free(p);
}

} // namespace

void* operator new(std::size_t size) {
    return counted(size);
}
void* operator new[](std::size_t size) {
    return counted(size);
}
void operator delete(void* p) noexcept {
    uncounted(p);
}
void operator delete[](void* p) noexcept {
    uncounted(p);
}
void operator delete(void* p, std::size_t) noexcept {
    uncounted(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    uncounted(p);
}

namespace {

using dm::prepare::Dither;
using dm::prepare::Fit;
using dm::prepare::Options;

// Stripes worked out a row at a time: a reader that keeps one row.
class StripeRows : public dm::ColorRows {
public:
    StripeRows(std::int32_t width, std::int32_t height)
        : width_(width), height_(height), row_(static_cast<std::size_t>(width)) {}
    std::int32_t width() const override { return width_; }
    std::int32_t height() const override { return height_; }
    bool canComeFromBottom() const override { return false; }
    void fromBottom() override {}
    // Each call overwrites the buffer the last one returned. The bands are 7 columns by 5 rows in
    // three levels: x 7, y 5 gives 1 + 1 = 2, so 0x808080.
    const dm::Color* next() override {
        for (std::int32_t x = 0; x < width_; ++x)
            row_[static_cast<std::size_t>(x)] = ((x / 7 + y_ / 5) % 3) * 0x404040;
        ++y_;
        return row_.data();
    }

private:
    std::int32_t width_, height_, y_ = 0;
    std::vector<dm::Color> row_;
};

TEST(PreparedRowsMemory, PreparingHoldsNoMoreThanTheFigureReservedForIt) {
    struct Case {
        std::int32_t width, height;
        Options options;
    };
    const auto sized = [](std::int32_t w, std::int32_t h, Fit fit, Dither dither, bool otsu) {
        Options o;
        o.width = w;
        o.height = h;
        o.fit = fit;
        o.dither = dither;
        o.autoThreshold = otsu;
        return o;
    };
    const Case cases[] = {
        {32768, 48, sized(0, 0, Fit::Inside, Dither::FloydSteinberg, false)},
        {32768, 48, sized(0, 0, Fit::Inside, Dither::Bayer8, true)},
        {32768, 48, sized(128, 64, Fit::Fill, Dither::Atkinson, true)},
        {32, 32768, sized(4096, 4096, Fit::Stretch, Dither::Bayer8, true)},
        {48, 32768, sized(4096, 16, Fit::Inside, Dither::None, false)},
        {3000, 2000, sized(4096, 4096, Fit::Fill, Dither::FloydSteinberg, true)},
    };
    for (const Case& c : cases) {
        // Blocks already live are taken off the result, and peak starts from the same number so
        // that no earlier case's peak carries over.
        const std::uint64_t before = held.load();
        peak = before;
        {
            dm::prepare::PreparedRows rows(
                [&] { return std::make_unique<StripeRows>(c.width, c.height); }, c.options);
            // Reading to the last row makes the peak cover buffers in use, not just those made by
            // the constructor.
            for (std::int32_t y = 0; y < rows.height(); ++y)
                rows.next();
        }
        // The stripes' own row beside what the figure covers.
        const std::uint64_t reader = 4 * static_cast<std::uint64_t>(c.width) + 4096;
        EXPECT_LE(peak.load() - before,
                  dm::prepare::PreparedRows::memory(c.width, c.height, c.options) + reader)
            << c.width << " x " << c.height << " to " << c.options.width << " x "
            << c.options.height;
    }
}

} // namespace

// Preparing a 4096 x 4096 photo-like picture for a display.

#include "Noise.h"
#include "prepare/Prepare.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

constexpr std::int32_t kSide = 4096;

// Smooth shading with fine detail and noise, so no step takes a shortcut.
const dm::Image& photo() {
    // Built on the first call and then shared by all the benchmarks, which is why it is handed out
    // as a const reference. preparePhoto fetches it before its loop, so the building is not timed.
    static const dm::Image picture = [] {
        dm::Image image(kSide, kSide);
        dm::bench::Noise noise;
        for (std::int32_t y = 0; y < kSide; ++y) {
            dm::Color* row = image.row(y);
            for (std::int32_t x = 0; x < kSide; ++x) {
                // The product of sine and cosine stays within -1 and 1, so the shade lies between
                // 0.25 and 0.75 and contributes 50 to 150 to the level before the noise is added.
                const double shade = 0.5 + 0.25 * std::sin(x / 300.0) * std::cos(y / 200.0);
                const auto level = static_cast<int>(shade * 200 + noise.bits(5));
                row[x] = dm::rgb(static_cast<std::uint8_t>(level),
                                 static_cast<std::uint8_t>((level + x / 64) & 0xFF),
                                 static_cast<std::uint8_t>(255 - level));
            }
        }
        return image;
    }();
    return picture;
}

void preparePhoto(benchmark::State& state, dm::prepare::Options options) {
    const dm::Image& picture = photo();
    for (auto _ : state)
        benchmark::DoNotOptimize(dm::prepare::prepare(picture, options));
    // Counts source pixels, also where the result is small: a 128 x 64 run still reports
    // 16,777,216 items an iteration, though its target has only 8192 pixels.
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kSide * kSide);
}

using dm::prepare::Dither;
using dm::prepare::Fit;
using dm::prepare::Options;

BENCHMARK_CAPTURE(preparePhoto, floyd_steinberg_4096, Options{.dither = Dither::FloydSteinberg})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(preparePhoto, atkinson_4096, Options{.dither = Dither::Atkinson})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(preparePhoto, bayer8_4096, Options{.dither = Dither::Bayer8})
    ->Unit(benchmark::kMillisecond);
// Only the rotation is set; the dithering is whatever Options has by default.
BENCHMARK_CAPTURE(preparePhoto, rotate90_threshold_4096, Options{.rotate = 90})
    ->Unit(benchmark::kMillisecond);
// The values are matched to the fields by position, so reordering the fields of Options would
// change their meaning here. The commas inside the braces are harmless because the macro takes a
// variable number of arguments and passes them on together.
BENCHMARK_CAPTURE(preparePhoto, fit_inside_128x64, Options{128, 64, Fit::Inside})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(
    preparePhoto, fit_fill_128x64_floyd_steinberg,
    Options{.width = 128, .height = 64, .fit = Fit::Fill, .dither = Dither::FloydSteinberg})
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

// Speed of the drawing editor on a large picture: one rubber-band step (the
// old figure drawn away, the new one drawn, the areas to repaint collected)
// and a flood fill of everything.

#include "editor/DrawingTools.h"

#include <benchmark/benchmark.h>

namespace {

void rubberBandStep(benchmark::State& state, dm::ToolKind kind) {
    dm::Image image(4096, 4096);
    dm::Canvas canvas(image);
    dm::DrawingTools tools;
    tools.chooseTool(canvas, kind, true);
    tools.mouseDown(canvas, {10, 10});
    tools.mouseMove(canvas, {4085, 4085});
    bool out = false;
    for (auto _ : state) {
        // The pointer jiggles by one pixel: each step removes the last band
        // and draws the new one, nearly the whole picture across.
        out = !out;
        tools.mouseMove(canvas, out ? dm::Point{4086, 4086} : dm::Point{4085, 4085});
        benchmark::DoNotOptimize(canvas.takeChanged()); // the areas to repaint
    }
}

void BM_RubberBandEllipse4096(benchmark::State& state) {
    rubberBandStep(state, dm::ToolKind::Ellipse);
}
BENCHMARK(BM_RubberBandEllipse4096)->Unit(benchmark::kMillisecond);

void BM_RubberBandRoundRect4096(benchmark::State& state) {
    rubberBandStep(state, dm::ToolKind::RoundRect);
}
BENCHMARK(BM_RubberBandRoundRect4096)->Unit(benchmark::kMillisecond);

void BM_FloodFillWhole4096(benchmark::State& state) {
    dm::Image image(4096, 4096);
    dm::Canvas canvas(image);
    bool black = false;
    for (auto _ : state) {
        // Alternating colours, so each fill covers the whole picture again.
        black = !black;
        canvas.setBrushColor(black ? dm::kBlack : dm::kWhite);
        canvas.floodFill(2048, 2048, black ? dm::kBlack : dm::kWhite);
        benchmark::DoNotOptimize(image.row(4095)[4095]);
    }
}
BENCHMARK(BM_FloodFillWhole4096)->Unit(benchmark::kMillisecond);

void BM_WidePenEllipse4096(benchmark::State& state) {
    dm::Image image(4096, 4096);
    dm::Canvas canvas(image);
    canvas.setBrushStyle(dm::BrushStyle::Clear);
    canvas.setPenWidth(static_cast<std::int32_t>(state.range(0)));
    canvas.setPenMode(dm::PenMode::NotXor);
    for (auto _ : state) {
        canvas.ellipse(10, 10, 4086, 4086);
        benchmark::DoNotOptimize(image.row(2048)[10]);
    }
}
BENCHMARK(BM_WidePenEllipse4096)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

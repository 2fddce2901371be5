// Speed of the undo history on the largest pictures: recording a small step,
// and taking a whole-picture step back and doing it again.

#include "editor/Canvas.h"
#include "editor/History.h"

#include <benchmark/benchmark.h>

namespace {

void BM_RecordRectangleStep4096(benchmark::State& state) {
    dm::Image image(4096, 4096);
    dm::History history;
    // The history gets the blank picture before anything is drawn, as the state the first recorded
    // step starts from.
    history.reset(image);
    dm::Canvas canvas(image);
    bool black = false;
    for (auto _ : state) {
        state.PauseTiming();
        // Switching the pen colour makes each rectangle differ from the last; with one colour, the
        // second step would draw over itself and change nothing. The drawing is kept out of the
        // timing.
        black = !black;
        canvas.setPenColor(black ? dm::kBlack : dm::kWhite);
        canvas.rectangle(2000, 2000, 2100, 2100);
        state.ResumeTiming();
        // The area repeats the coordinates drawn above, so the two must be changed together.
        benchmark::DoNotOptimize(history.record(image, {2000, 2000, 2100, 2100}, "Rectangle"));
    }
}
BENCHMARK(BM_RecordRectangleStep4096)->Unit(benchmark::kMicrosecond);

void BM_UndoRedoWholeFill4096(benchmark::State& state) {
    dm::Image image(4096, 4096);
    dm::History history;
    history.reset(image);
    dm::Canvas canvas(image);
    canvas.setBrushColor(dm::kBlack);
    canvas.floodFill(0, 0, dm::kBlack);
    // This is the only step recorded, so the loop has to alternate, undo first. One iteration is
    // either an undo or a redo, and the reported time is the mean of both.
    history.record(image, "Fill");
    bool undo = true;
    for (auto _ : state) {
        benchmark::DoNotOptimize(undo ? history.undo(image) : history.redo(image));
        undo = !undo;
    }
}
BENCHMARK(BM_UndoRedoWholeFill4096)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

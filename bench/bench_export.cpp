// Exporting a 4096 x 4096 picture as C source, as an X bitmap and as a
// MicroPython module, file written, and reading the bytes of such a header back into a picture.

#include "Pictures.h"
#include "ScratchFolder.h"
#include "convert/ByteSource.h"
#include "convert/CSource.h"
#include "convert/PythonModule.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr std::int32_t kSide = 4096;

void exportCSource(benchmark::State& state) {
    const dm::Image picture = dm::bench::noisePicture(kSide, 1);
    // The benchmark argument is an index into kByteFormats, so the registered range must stay
    // inside that table.
    const auto format = dm::kByteFormats[state.range(0)].value;
    dm::bench::ScratchFolder scratch;
    const std::string path = (scratch.dir / "pic.h").string();
    for (auto _ : state)
        dm::writeCHeader(path, picture, format, {"pic", "pic.bmp"});
    // The benchmark's name shows only the index, so the label adds the key of the format that was
    // measured.
    state.SetLabel(std::string(dm::formatKey(format)));
}
// Both ends of DenseRange are included: this runs the indexes 0, 1, 2 and 3 and needs at least
// four entries in kByteFormats. A format added after them is measured only if the upper bound is
// raised.
BENCHMARK(exportCSource)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

void exportXbm(benchmark::State& state) {
    const dm::Image picture = dm::bench::noisePicture(kSide, 1);
    dm::bench::ScratchFolder scratch;
    // The folder is declared before the path and lives until the function ends, so the file is
    // still there for each iteration to write again.
    const std::string path = (scratch.dir / "pic.xbm").string();
    for (auto _ : state)
        dm::writeXbm(path, picture, {"pic", "pic.bmp"});
}
BENCHMARK(exportXbm)->Unit(benchmark::kMillisecond);

// The MicroPython module of the same picture, in each framebuf format.
void exportMicroPython(benchmark::State& state) {
    const dm::Image picture = dm::bench::noisePicture(kSide, 1);
    const auto format = dm::kByteFormats[state.range(0)].value;
    dm::bench::ScratchFolder scratch;
    const std::string path = (scratch.dir / "pic.py").string();
    for (auto _ : state)
        dm::writePythonModule(path, picture, format, {"pic", "pic.bmp"}, dm::OnesRule::Dark);
    state.SetLabel(std::string(dm::formatKey(format)));
}
// Stops at index 2, one short of the C source benchmark, so the entry at index 3 is not measured
// as a Python module.
BENCHMARK(exportMicroPython)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

void importCSource(benchmark::State& state) {
    const dm::Image picture = dm::bench::noisePicture(kSide, 1);
    dm::bench::ScratchFolder scratch;
    const std::string path = (scratch.dir / "pic.h").string();
    // The header is written once, outside the timing. Its format and the picture's side have to
    // agree with what importBytes is given below, because the call passes them in itself: change
    // one and the other must follow.
    dm::writeCHeader(path, picture, dm::ByteFormat::VerticalPages, {"pic", "pic.bmp"});
    for (auto _ : state)
        benchmark::DoNotOptimize(
            dm::importBytes(path, kSide, kSide, dm::ByteFormat::VerticalPages));
}
BENCHMARK(importCSource)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

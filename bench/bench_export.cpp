// Exporting a 4096 x 4096 picture as C source and as an X bitmap, file
// written, and reading the bytes of such a header back into a picture.

#include "Noise.h"
#include "convert/ByteSource.h"
#include "convert/CSource.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <span>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

constexpr std::int32_t kSide = 4096;

// Dark and light pixels mixed so that every byte value turns up.
dm::Image noisePicture() {
    dm::Image picture(kSide, kSide);
    dm::bench::Noise noise;
    for (std::int32_t y = 0; y < kSide; ++y)
        for (dm::Color& pixel : std::span(picture.row(y), kSide)) {
            pixel = noise.bits(1) ? dm::kBlack : dm::kWhite;
        }
    return picture;
}

struct ScratchFile {
    fs::path dir;
    ScratchFile() {
        std::string pattern = (fs::temp_directory_path() / "dm-export-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            std::abort();
        dir = pattern;
    }
    ~ScratchFile() { fs::remove_all(dir); }
};

void exportCSource(benchmark::State& state) {
    const dm::Image picture = noisePicture();
    const auto format = dm::kByteFormats[state.range(0)].format;
    ScratchFile scratch;
    const std::string path = (scratch.dir / "pic.h").string();
    for (auto _ : state)
        dm::writeCHeader(path, picture, format, {"pic", "pic.bmp"});
    state.SetLabel(std::string(dm::formatKey(format)));
}
BENCHMARK(exportCSource)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

void exportXbm(benchmark::State& state) {
    const dm::Image picture = noisePicture();
    ScratchFile scratch;
    const std::string path = (scratch.dir / "pic.xbm").string();
    for (auto _ : state)
        dm::writeXbm(path, picture, {"pic", "pic.bmp"});
}
BENCHMARK(exportXbm)->Unit(benchmark::kMillisecond);

void importCSource(benchmark::State& state) {
    const dm::Image picture = noisePicture();
    ScratchFile scratch;
    const std::string path = (scratch.dir / "pic.h").string();
    dm::writeCHeader(path, picture, dm::ByteFormat::VerticalPages, {"pic", "pic.bmp"});
    for (auto _ : state)
        benchmark::DoNotOptimize(
            dm::importBytes(path, kSide, kSide, dm::ByteFormat::VerticalPages));
}
BENCHMARK(importCSource)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

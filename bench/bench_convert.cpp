// Reading and converting a 4096 x 4096 picture, as the batch converter does.

#include "Pictures.h"
#include "ScratchFolder.h"
#include "convert/Conversion.h"
#include "picture/Bmp.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr std::int32_t kSide = 4096;

void readBmpBytes(benchmark::State& state) {
    // The picture is made and encoded once, before the loop, so the timing covers readBmp alone.
    const auto bytes =
        dm::writeBmp(dm::bench::noisePicture(kSide, static_cast<int>(state.range(0))));
    for (auto _ : state)
        benchmark::DoNotOptimize(dm::readBmp(bytes));
    // The rate counts bytes of the encoded file, not pixels. At 24 bits the pixel data is 4096 x
    // 4096 x 3 = 50,331,648 bytes, at 1 bit it is 2,097,152, so equal rates would mean very
    // different times per picture.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(readBmpBytes)->Arg(24)->Arg(1)->Unit(benchmark::kMillisecond);

void convertOnly(benchmark::State& state) {
    const dm::Image picture = dm::bench::noisePicture(kSide, 24);
    const auto layout = state.range(0) ? dm::Layout::Horizontal : dm::Layout::Vertical;
    dm::bench::ScratchFolder scratch;
    // No BMP is written here: the picture is handed over in memory and only the name is passed on.
    // The path lies in the scratch folder, which is removed with its contents when the function
    // returns.
    const std::string document = (scratch.dir / "pic.bmp").string();
    dm::FixedConversionInput input;
    input.keepMemo = false;
    // One state serves all iterations, unlike in pngToHexStream, which starts each conversion with
    // a new one.
    dm::ConversionState result;
    for (auto _ : state)
        benchmark::DoNotOptimize(dm::convertPicture(layout, picture, document, input, result));
}
BENCHMARK(convertOnly)->ArgName("horizontal")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The whole batch conversion: BMP file in, listing and hex stream out.
void readAndConvertFile(benchmark::State& state) {
    dm::bench::ScratchFolder scratch;
    const std::string document = (scratch.dir / "pic.bmp").string();
    dm::writeBmpFile(dm::bench::noisePicture(kSide, static_cast<int>(state.range(0))), document);
    const auto layout = state.range(1) ? dm::Layout::Horizontal : dm::Layout::Vertical;
    dm::FixedConversionInput input;
    input.keepMemo = false;
    dm::ConversionState result;
    for (auto _ : state) {
        // Reading belongs to the timed work here; the file itself was written before the loop.
        const dm::Image picture = dm::readBmpFile(document);
        benchmark::DoNotOptimize(dm::convertPicture(layout, picture, document, input, result));
    }
}
BENCHMARK(readAndConvertFile)
    ->ArgNames({"bits", "horizontal"})
    ->ArgsProduct({{24, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

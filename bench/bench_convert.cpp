// Reading and converting a 4096 x 4096 picture, as the batch converter does.

#include "Noise.h"
#include "convert/Conversion.h"
#include "picture/Bmp.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr std::int32_t kSide = 4096;

// Dark and light pixels mixed so that every byte value turns up.
dm::Image testPicture(int bitCount) {
    dm::Image picture(kSide, kSide);
    dm::bench::Noise noise;
    for (std::int32_t y = 0; y < kSide; ++y) {
        dm::Color* row = picture.row(y);
        for (std::int32_t x = 0; x < kSide; ++x) {
            row[x] = noise.bits(4) < 7 ? dm::kBlack : dm::kWhite;
        }
    }
    dm::PictureForm form;
    form.header = dm::PictureForm::Header::Info40;
    form.bitCount = bitCount;
    if (bitCount == 1)
        form.palette = {dm::kBlack, dm::kWhite};
    picture.setForm(form);
    return picture;
}

struct Scratch {
    fs::path dir;
    Scratch() {
        std::string pattern = (fs::temp_directory_path() / "dm-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            std::abort();
        dir = pattern;
    }
    ~Scratch() { fs::remove_all(dir); }
};

void readBmpBytes(benchmark::State& state) {
    const auto bytes = dm::writeBmp(testPicture(static_cast<int>(state.range(0))));
    for (auto _ : state)
        benchmark::DoNotOptimize(dm::readBmp(bytes));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(readBmpBytes)->Arg(24)->Arg(1)->Unit(benchmark::kMillisecond);

void convertOnly(benchmark::State& state) {
    const dm::Image picture = testPicture(24);
    const auto layout = state.range(0) ? dm::Layout::Horizontal : dm::Layout::Vertical;
    Scratch scratch;
    const std::string document = (scratch.dir / "pic.bmp").string();
    dm::FixedConversionInput input;
    input.keepMemo = false;
    dm::ConversionState result;
    for (auto _ : state)
        benchmark::DoNotOptimize(dm::convertPicture(layout, picture, document, input, result));
}
BENCHMARK(convertOnly)->ArgName("horizontal")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The whole batch conversion: BMP file in, listing and hex stream out.
void readAndConvertFile(benchmark::State& state) {
    Scratch scratch;
    const std::string document = (scratch.dir / "pic.bmp").string();
    dm::writeBmpFile(testPicture(static_cast<int>(state.range(0))), document);
    const auto layout = state.range(1) ? dm::Layout::Horizontal : dm::Layout::Vertical;
    dm::FixedConversionInput input;
    input.keepMemo = false;
    dm::ConversionState result;
    for (auto _ : state) {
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

// Reading and writing a 4096 x 4096 BMP held in memory.

#include "Pictures.h"
#include "picture/Bmp.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr std::int32_t kSide = 4096;

// For one bit, bit 3 of x ^ y gives a chessboard of 8 x 8 squares: (0, 0) gives 0 and is white,
// (8, 0) gives 1 and is black, (8, 8) gives 0 again. Otherwise the channels are ramps that start
// over every 256 pixels.
dm::Image pattern(int bitCount) {
    dm::Image image(kSide, kSide);
    for (std::int32_t y = 0; y < kSide; ++y)
        for (std::int32_t x = 0; x < kSide; ++x)
            image.setPixel(x, y,
                           bitCount == 1 ? (((x ^ y) >> 3) & 1 ? dm::kBlack : dm::kWhite)
                                         : dm::rgb(x & 0xFF, y & 0xFF, (x + y) & 0xFF));
    // writeBmp receives nothing but the image, so the wanted bit depth travels in the form
    // attached to it. The one-bit palette holds exactly the two colours the pattern uses.
    dm::PictureForm form;
    form.header = dm::PictureForm::Header::Info40;
    form.bitCount = bitCount;
    if (bitCount == 1)
        form.palette = {dm::kBlack, dm::kWhite};
    image.setForm(form);
    return image;
}

void readBmp(benchmark::State& state, int bitCount) {
    const std::vector<std::uint8_t> bytes = dm::writeBmp(pattern(bitCount));
    // The dm:: matters: inside this namespace the plain name means the benchmark, not the reader.
    for (auto _ : state)
        benchmark::DoNotOptimize(dm::readBmp(bytes));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(bytes.size()));
}

void writeBmp(benchmark::State& state, int bitCount) {
    const dm::Image image = pattern(bitCount);
    for (auto _ : state)
        benchmark::DoNotOptimize(dm::writeBmp(image));
    // Counts pixels, 16,777,216 an iteration, so the 24-bit and 1-bit figures share one scale. The
    // reading benchmarks count file bytes instead.
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kSide * kSide);
}

// Noise pictures through each row reader, and run-length files.
// kind: the bits, "rle" before them for run-length data; drawn or noise pixels.
void readFile(benchmark::State& state, const char* kind, bool drawn) {
    const std::string k = kind;
    const bool runLength = k.starts_with("rle");
    // Skips the prefix if there is one: "rle8" leaves "8" and gives 8, while "24" is read whole. A
    // kind without digits at that place makes std::stoi throw.
    const int bits = std::stoi(k.substr(runLength ? 3 : 0));
    const dm::Image picture =
        drawn ? dm::bench::drawnPicture(kSide, bits) : dm::bench::noisePicture(kSide, bits);
    // Picture and encoding are both ready before the loop, so the choice between the two writers
    // costs no measured time.
    const dm::bench::Bytes bytes =
        runLength ? dm::bench::runLengthFile(picture, bits) : dm::writeBmp(picture);
    for (auto _ : state)
        benchmark::DoNotOptimize(dm::readBmp(bytes));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(bytes.size()));
}

BENCHMARK_CAPTURE(readBmp, 24bit_4096, 24)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(readBmp, 1bit_4096, 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(readFile, 1bit_4096, "1", false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(readFile, 4bit_4096, "4", false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(readFile, 8bit_4096, "8", false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(readFile, 24bit_4096, "24", false)->Unit(benchmark::kMillisecond);
// Encodes the same kind of noise picture as the plain 8-bit run above, this time as run-length
// data.
BENCHMARK_CAPTURE(readFile, rle8_4096, "rle8", false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(readFile, rle4_4096, "rle4", false)->Unit(benchmark::kMillisecond);
// This run and the next read the same drawn picture, once plain and once run-length encoded. Their
// rates are per file byte, so compare the times when judging the two encodings.
BENCHMARK_CAPTURE(readFile, drawn_8bit_4096, "8", true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(readFile, drawn_rle8_4096, "rle8", true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(writeBmp, 24bit_4096, 24)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(writeBmp, 1bit_4096, 1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

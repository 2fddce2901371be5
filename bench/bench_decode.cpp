// Decoding pictures of other formats than BMP with Qt's readers: a 4096 x 4096
// photo-like PNG and JPEG held in memory, and the PNG on to its hex stream.

#include "Photo.h"
#include "convert/Conversion.h"
#include "picture/PictureDecoder.h"
#include "picture/qt/QtPictureDecoder.h"

#include <QBuffer>
#include <QImage>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int kSide = 4096;

std::vector<std::uint8_t> encodedPhoto(const char* format) {
    const QImage image = dm::bench::photo(kSide);
    QByteArray data;
    // The buffer writes into `data` through a pointer, so the array has to be declared first and
    // outlive it. It must also be open for writing before the image is saved to it.
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return {data.begin(), data.end()};
}

void decode(benchmark::State& state, const char* format, const char* name) {
    const std::vector<std::uint8_t> bytes = encodedPhoto(format);
    QtPictureDecoder decoder;
    for (auto _ : state)
        benchmark::DoNotOptimize(dm::readPicture(bytes, name, decoder));
    // Counts four bytes for each decoded pixel, 4096 x 4096 x 4 = 67,108,864 an iteration,
    // whatever the compressed size. The PNG and JPEG rates can therefore be compared directly. The
    // cast comes first so that the whole product is worked out in 64 bits.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kSide * kSide * 4);
}

void pngToHexStream(benchmark::State& state) {
    const std::vector<std::uint8_t> bytes = encodedPhoto("png");
    QtPictureDecoder decoder;
    // Nothing is saved under this name; the PNG stays in `bytes`, and the path only goes along to
    // the reader and the conversion.
    const std::string path =
        (std::filesystem::temp_directory_path() / "dm-bench-decode.png").string();
    for (auto _ : state) {
        const dm::Image picture = dm::readPicture(bytes, path, decoder);
        // Input and state are made anew inside the loop, so no conversion sees anything left by
        // the one before it.
        dm::FixedConversionInput input;
        input.keepMemo = false;
        dm::ConversionState conversion;
        dm::convertPicture(dm::Layout::Vertical, picture, path, input, conversion);
    }
    // This benchmark works directly in the temporary directory, without a scratch folder, so its
    // files have to be removed by name. The stem must match the one in `path`. Removing a file
    // that does not exist just returns false.
    std::filesystem::remove(std::filesystem::temp_directory_path() / "dm-bench-decode.bas");
    std::filesystem::remove(std::filesystem::temp_directory_path() / "dm-bench-decode.eep");
}

BENCHMARK_CAPTURE(decode, png4096, "png", "photo.png")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(decode, jpeg4096, "jpeg", "photo.jpg")->Unit(benchmark::kMillisecond);
BENCHMARK(pngToHexStream)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

// Run-length encoding and the exported decoder on the bytes of a 4096 x 4096
// picture (2 MB), and the sizes RLE gives the icon set and a dithered photo.

#include "Sets.h"
#include "convert/ByteFormat.h"
#include "convert/RleBytes.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::int32_t kSide = 4096;

// 0: the icons tiled over the picture; 1: the dithered photo.
Bytes pictureOf(std::int64_t kind) {
    if (kind == 1)
        return dm::pictureBytes(dm::bench::ditheredPhoto(kSide, kSide),
                                dm::ByteFormat::VerticalPages);
    dm::Image sheet(kSide, kSide);
    for (std::int32_t y = 0; y < kSide; y += 32)
        for (std::int32_t x = 0; x < kSide; x += 32) {
            const dm::Image icon = dm::bench::iconPicture((y / 32 * 128 + x / 32) % 1000);
            for (std::int32_t iy = 0; iy < 32; ++iy)
                for (std::int32_t ix = 0; ix < 32; ++ix)
                    sheet.setPixel(x + ix, y + iy, icon.pixel(ix, iy));
        }
    return dm::pictureBytes(sheet, dm::ByteFormat::VerticalPages);
}

const char* labelOf(std::int64_t kind) {
    return kind == 1 ? "dithered photo" : "icons";
}

void rleEncode(benchmark::State& state) {
    const Bytes plain = pictureOf(state.range(0));
    std::size_t stored = 0;
    for (auto _ : state) {
        const Bytes encoded = dm::rleEncode(plain);
        stored = encoded.size();
        benchmark::DoNotOptimize(encoded.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * plain.size()));
    state.counters["stored_per_plain"] = static_cast<double>(stored) / plain.size();
    state.SetLabel(labelOf(state.range(0)));
}
BENCHMARK(rleEncode)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);

// Throughput counts the bytes decoded.
void rleDecode(benchmark::State& state) {
    const Bytes plain = pictureOf(state.range(0));
    const Bytes stored = dm::rleEncode(plain);
    Bytes out(plain.size());
    for (auto _ : state) {
        benchmark::DoNotOptimize(dm::rleDecode(stored, out));
        benchmark::ClobberMemory();
    }
    if (out != plain)
        state.SkipWithError("the decoder gave other bytes");
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * plain.size()));
    state.SetLabel(labelOf(state.range(0)));
}
BENCHMARK(rleDecode)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);

// The sizes of the note: the thousand 32 x 32 icons one by one, and a dithered
// 128 x 64 photo, plain and stored (an array RLE would make larger stays plain).
void rleSizes(benchmark::State& state) {
    std::size_t plain = 0, stored = 0;
    for (auto _ : state) {
        plain = stored = 0;
        if (state.range(0) == 0) {
            for (int i = 0; i < 1000; ++i) {
                const Bytes bytes =
                    dm::pictureBytes(dm::bench::iconPicture(i), dm::ByteFormat::VerticalPages);
                plain += bytes.size();
                stored += std::min(bytes.size(), dm::rleEncode(bytes).size());
            }
        } else {
            const Bytes bytes =
                dm::pictureBytes(dm::bench::ditheredPhoto(128, 64), dm::ByteFormat::VerticalPages);
            plain = bytes.size();
            stored = std::min(bytes.size(), dm::rleEncode(bytes).size());
        }
    }
    state.counters["plain_bytes"] = static_cast<double>(plain);
    state.counters["stored_bytes"] = static_cast<double>(stored);
    state.SetLabel(state.range(0) == 0 ? "1000 icons of 32 x 32" : "dithered photo 128 x 64");
}
BENCHMARK(rleSizes)->DenseRange(0, 1)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

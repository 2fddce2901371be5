// Fonts to tables: the 95 ASCII glyphs of a TrueType font at 16 px to a GFX
// header, the Basic Multilingual Plane of GNU Unifont to fixed cells, and what
// the window's preview redoes on every change (table, sheet, sample line).
// bench/font-side-by-side.sh times the whole dotmason-font process.

#include "ScratchFolder.h"
#include "convert/CSource.h"
#include "font/FontTable.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr const char* kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kUnifont = "/usr/share/fonts/X11/misc/unifont.pcf.gz";

void asciiGfxHeader(benchmark::State& state) {
    dm::bench::ScratchFolder scratch;
    const std::string path = (scratch.dir / "font.h").string();
    for (auto _ : state) {
        dm::font::Font font = dm::font::Font::open(kDejaVuSans);
        const dm::font::MadeTable made = dm::font::makeTable(font, {});
        dm::writeTextFile(path, dm::font::tableHeaderText(made, "sans16"));
    }
}
BENCHMARK(asciiGfxHeader)->Unit(benchmark::kMillisecond);

void unifontPlaneFixed(benchmark::State& state) {
    dm::bench::ScratchFolder scratch;
    const std::string path = (scratch.dir / "unifont.h").string();
    dm::font::TableChoice choice;
    choice.kind = dm::font::TableKind::Fixed;
    choice.chars = dm::font::parseCharSet("0-0xFFFF");
    std::size_t glyphs = 0;
    for (auto _ : state) {
        dm::font::Font font = dm::font::Font::open(kUnifont);
        const dm::font::MadeTable made = dm::font::makeTable(font, choice);
        dm::writeTextFile(path, dm::font::tableHeaderText(made, "unifont"));
        glyphs = made.set.glyphs.size();
    }
    state.counters["glyphs"] = static_cast<double>(glyphs);
}
BENCHMARK(unifontPlaneFixed)->Unit(benchmark::kMillisecond);

// The font stays open in the dialog; a change of size or characters remakes the rest.
void previewAfterAChange(benchmark::State& state) {
    dm::font::Font font = dm::font::Font::open(kDejaVuSans);
    dm::font::TableChoice choice;
    int size = 15;
    for (auto _ : state) {
        choice.size.value = size = size == 15 ? 16 : 15;
        const dm::font::MadeTable made = dm::font::makeTable(font, choice);
        benchmark::DoNotOptimize(dm::font::glyphSheet(made));
        benchmark::DoNotOptimize(
            dm::font::drawSample(made, U"The quick brown fox jumps over the lazy dog 0123456789"));
    }
}
BENCHMARK(previewAfterAChange)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

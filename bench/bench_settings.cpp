// Writing the five output settings at the close into a settings file of
// 100 MB (a file other programs' sections have grown), as the window does.

#include "settings/OutputSetup.h"
#include "settings/Profile.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kFileSize = std::size_t{100} << 20;

// Sections of other programs around the "Setup" section, CR LF line ends.
std::string largeSettings() {
    std::string text = "[Setup]\r\nedLineHdr=\"Data: \"\r\nedExt=bas\r\n\r\n";
    for (int section = 0; text.size() < kFileSize; ++section) {
        text += "[Other" + std::to_string(section) + "]\r\n";
        for (int key = 0; key < 100; ++key)
            text += "key" + std::to_string(key) + "=a value of some thirty bytes\r\n";
    }
    return text;
}

void BM_CloseWritesTheSetup(benchmark::State& state) {
    const fs::path dir =
        fs::temp_directory_path() / ("dm-bench-settings-" + std::to_string(getpid()));
    fs::create_directories(dir);
    const fs::path path = dir / "dotmason.ini";
    std::ofstream(path, std::ios::binary) << largeSettings();
    dm::ProfileFile file(path.string());
    const dm::TSetup setup{"\"DB \"", "\"\"", "\"0x\"", "\", \"", "\"inc\""};
    for (auto _ : state)
        dm::writeOutputSetup(file, setup);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * fs::file_size(path)));
    fs::remove_all(dir);
}
BENCHMARK(BM_CloseWritesTheSetup)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();

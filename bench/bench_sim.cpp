// dotmason-sim with the reference firmware: how true --realtime keeps the
// line's timing, and how much faster than real time it runs without it.

#include "tests/support/LcdProcess.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

namespace {

// A 128x64 LCD write as the program sends it with the default edits.
std::string lcdWrite() {
    std::string message = "@04000008008]";
    for (int i = 0; i < 1024; ++i) {
        char pair[3];
        std::snprintf(pair, sizeof pair, "%02X", (i * 37 + i / 128) & 0xFF);
        message += pair;
    }
    return message;
}

constexpr double characterSeconds = 10.0 / 19200; // 8N1

// CPU seconds the process has used so far.
double cpuSeconds(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string field;
    unsigned long long ticks = 0;
    for (int i = 1; stat >> field && i <= 15; ++i)
        if (i == 14 || i == 15)
            ticks += std::stoull(field);
    return static_cast<double>(ticks) / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

void sendAndTime(benchmark::State& state, std::vector<std::string> options, int messages) {
    options.insert(options.begin(), "--no-window");
    dm::test::LcdProcess sim(DOTMASON_SIM, options);
    const std::string listening = sim.waitForLine("Listening on ", 60000);
    dm::test::ProgramEnd program(listening.substr(std::string("Listening on ").size()));
    const std::string message = lcdWrite();
    std::string batch;
    for (int i = 0; i < messages; ++i)
        batch += message;
    const double lineSeconds = static_cast<double>(batch.size()) * characterSeconds;
    int done = 0;
    double wall = 0;
    double cpu = 0;
    for (auto _ : state) {
        const double cpuBefore = cpuSeconds(sim.pid());
        const auto start = std::chrono::steady_clock::now();
        program.send(batch);
        done += messages;
        const std::string line =
            "Frames: seen " + std::to_string(done) + ", done " + std::to_string(done) + ",";
        if (sim.waitForLine(line, 120000).empty()) {
            state.SkipWithError("the firmware did not finish the frames");
            break;
        }
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        wall += seconds;
        cpu += cpuSeconds(sim.pid()) - cpuBefore;
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["line_s"] = lineSeconds;
    state.counters["wall_per_line"] = wall / iterations / lineSeconds;
    state.counters["times_real_time"] = lineSeconds * iterations / wall;
    state.counters["cpu_per_wall"] = cpu / wall;
}

// With --realtime the frame takes its characters' time: wall_per_line near 1.
void BM_RealtimeLcdWrite(benchmark::State& state) {
    sendAndTime(state, {"--realtime"}, 1);
}
BENCHMARK(BM_RealtimeLcdWrite)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

// Without it the line's characters still come one per character time of the
// chip's clock, and the clock runs as fast as the host allows.
void BM_FreeRunningLcdWrites(benchmark::State& state) {
    sendAndTime(state, {}, 8);
}
BENCHMARK(BM_FreeRunningLcdWrites)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

// The cost of sending a picture one blocking write per character, over a
// pseudo-terminal (which ignores the baud rate, so only the program's own cost
// is measured). The line itself carries 1920 characters a second at 19200 baud.

#include "link/QtSerialPort.h"
#include "link/Transfer.h"

#include "tests/support/Pty.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <filesystem>
#include <fstream>

namespace {

class BenchView final : public dm::TransferView {
public:
    explicit BenchView(bool processEvents) : processEvents_(processEvents) {}
    void showMessage(const std::string&) override {}
    void setOutBuff(std::size_t) override {}
    std::string chrDelayText() override { return "0"; }
    void sendingStarted(bool) override {}
    void sendingEnded() override {}
    bool progress(std::size_t, std::size_t) override {
        if (processEvents_)
            QCoreApplication::processEvents();
        return true;
    }
    void pause(int) override {}

private:
    bool processEvents_;
};

// An EEPROM write of a 256 x 128 picture: a 13-character frame and 8192 digits.
void eepromWrite(benchmark::State& state, bool processEvents) {
    dm::test::ensureApplication();
    dm::test::Controller controller;
    dm::QtSerialPort port;
    dm::LineSettings settings;
    settings.port = controller.path();
    port.applyLineSettings(settings);
    port.open();
    BenchView view(processEvents);
    dm::Transfers transfers(port, view);

    const std::string path =
        (std::filesystem::temp_directory_path() / "dm-bench-link.eep").string();
    std::ofstream(path, std::ios::binary) << std::string(8192, 'A') << "\r\n";
    const std::string frame = "@24000001000]";
    const std::size_t length = frame.size() + 8192;

    for (auto _ : state)
        transfers.writeEeprom([&] { return frame; }, path, [] {});

    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(length));
    state.counters["us_per_char"] = benchmark::Counter(
        static_cast<double>(state.iterations() * length),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
    state.counters["chars"] = static_cast<double>(length);
    state.counters["line_seconds_19200"] = static_cast<double>(length) / 1920.0;
    std::filesystem::remove(path);
}

void BM_EepromWriteOverPty(benchmark::State& state) {
    eepromWrite(state, false);
}
void BM_EepromWriteOverPtyWithEvents(benchmark::State& state) {
    eepromWrite(state, true);
}

BENCHMARK(BM_EepromWriteOverPty)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_EepromWriteOverPtyWithEvents)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

BENCHMARK_MAIN();

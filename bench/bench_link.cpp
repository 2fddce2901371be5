// The cost of sending a picture one character per event-loop turn, over a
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
    void showMessage(const std::string&) override {}
    void showError(const std::string& text) override { error = text; }
    void setOutBuff(std::size_t) override {}
    std::string chrDelayText() override { return "0"; }
    void sendingStarted(bool) override {}
    void sendingEnded() override {}
    void progress(std::size_t, std::size_t) override {}
    void portLost() override {}
    std::string error;
};

// An EEPROM write of a 256 x 128 picture: a 13-character frame and 8192 digits,
// from the click until the line's queue is empty.
void BM_EepromWriteOverPty(benchmark::State& state) {
    dm::test::ensureApplication();
    dm::test::Controller controller;
    dm::QtSerialPort port;
    dm::LineSettings settings;
    settings.port = controller.path();
    port.applyLineSettings(settings);
    port.open();
    BenchView view;
    dm::Transfers transfers(port, view);

    const std::string path =
        (std::filesystem::temp_directory_path() / "dm-bench-link.eep").string();
    std::ofstream(path, std::ios::binary) << std::string(8192, 'A') << "\r\n";
    const std::string frame = "@24000001000]";
    const std::size_t length = frame.size() + 8192;

    for (auto _ : state) {
        transfers.writeEeprom([&] { return frame; }, path, [] {});
        while (transfers.running())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        if (!view.error.empty()) {
            state.SkipWithError(view.error.c_str());
            break;
        }
    }

    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(length));
    state.counters["us_per_char"] = benchmark::Counter(
        static_cast<double>(state.iterations() * length),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
    state.counters["chars"] = static_cast<double>(length);
    state.counters["line_seconds_19200"] = static_cast<double>(length) / 1920.0;
    std::filesystem::remove(path);
}

BENCHMARK(BM_EepromWriteOverPty)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

BENCHMARK_MAIN();

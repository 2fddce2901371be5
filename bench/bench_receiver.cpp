// The reference controller: how fast its parser reads frames, and how closely
// its paced line keeps to the time an 8N1 line at 19200 baud needs.

#include "receiver/LineLoop.h"
#include "receiver/Receiver.h"
#include "receiver/SerialLine.h"

#include "tests/support/ProgramMessages.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <mutex>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace {

struct Silent : dm::ReceiverReport {
    void line(Kind, const std::string&) override {}
};

// LCD writes and EEPROM writes of a 256 x 128 picture in both layouts, one
// after the other, as the program sends them.
std::string sessionText() {
    const dm::Image picture = dm::test::patternPicture(256, 128);
    std::string text;
    for (const dm::Layout layout : {dm::Layout::Vertical, dm::Layout::Horizontal}) {
        dm::test::ProgramMessages messages(picture, layout);
        text += messages.lcdWrite() + messages.eepromWrite();
    }
    return text;
}

void BM_ParseFrames(benchmark::State& state) {
    const std::string text = sessionText();
    dm::ParserSetup setup;
    setup.lcd = {256, 128};
    for (auto _ : state) {
        Silent report;
        dm::Receiver receiver(setup, {}, report);
        receiver.parser().feed(text, 0.0);
        benchmark::DoNotOptimize(receiver.lcd().pixel(0, 0));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
    state.SetLabel("items are characters");
}
BENCHMARK(BM_ParseFrames)->Unit(benchmark::kMillisecond);

// Tells when a frame has been carried out.
struct FrameSignal : dm::ReceiverReport {
    std::mutex mutex;
    std::condition_variable done;
    int frames = 0;
    void line(Kind, const std::string&) override {}
    void frameDone() override {
        std::lock_guard lock(mutex);
        ++frames;
        done.notify_all();
    }
};

// The 8205 characters of a 256 x 128 EEPROM write, written by the program's
// end of a pseudo-terminal (which obeys XOFF) to a receiver paced at 19200
// baud. The line needs 8205 x 10 / 19200 = 4.273 s.
void BM_PacedEepromWrite19200(benchmark::State& state) {
    const dm::test::ProgramMessages messages(dm::test::patternPicture(256, 128),
                                             dm::Layout::Vertical);
    const std::string message = messages.eepromWrite();
    const double lineSeconds = static_cast<double>(message.size()) * dm::characterSeconds(19200);
    double worst = 0;
    for (auto _ : state) {
        dm::SerialLine line = dm::SerialLine::openPseudoTerminal();
        const int port = ::open(line.path().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
        termios tio{};
        ::tcgetattr(port, &tio);
        ::cfmakeraw(&tio);
        tio.c_iflag |= IXON;
        ::tcsetattr(port, TCSANOW, &tio);
        int stop[2];
        if (::pipe(stop) != 0)
            state.SkipWithError("pipe failed");

        dm::ParserSetup setup;
        setup.characterSeconds = dm::characterSeconds(19200);
        FrameSignal report;
        dm::Receiver receiver(setup, {}, report);
        dm::LineLoop loop(line.descriptor(), {19200, 64}, receiver.parser());
        std::thread receiving([&] { loop.run(stop[0]); });

        const auto begin = std::chrono::steady_clock::now();
        std::thread sending([&] {
            for (char c : message)
                if (::write(port, &c, 1) != 1)
                    break;
        });
        {
            std::unique_lock lock(report.mutex);
            report.done.wait(lock, [&] { return report.frames > 0; });
        }
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        state.SetIterationTime(seconds);
        worst = std::max(worst, std::abs(seconds / lineSeconds - 1));
        sending.join();
        [[maybe_unused]] const ssize_t ignored = ::write(stop[1], "x", 1);
        receiving.join();
        ::close(stop[0]);
        ::close(stop[1]);
        ::close(port);
        state.counters["xoffs"] = static_cast<double>(loop.xoffsSent());
    }
    state.counters["line_s"] = lineSeconds;
    state.counters["worst_off_%"] = worst * 100;
}
BENCHMARK(BM_PacedEepromWrite19200)->UseManualTime()->Iterations(3)->Unit(benchmark::kSecond);

} // namespace

BENCHMARK_MAIN();

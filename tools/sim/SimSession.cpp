#include "tools/sim/SimSession.h"

#include "base/Error.h"
#include "picture/PngWriter.h"

#include <chrono>
#include <cstdio>
#include <thread>

namespace dm {

namespace {

// The firmware's counters that the session follows, as its symbols name them.
constexpr const char* counterSymbols[] = {"frames_seen",       "frames_done",   "frames_skipped",
                                          "frames_horizontal", "uart_overruns", "ring_overflows"};

// About a millisecond of the chip's time between looks at the line, the
// counters and the clock.
constexpr std::uint64_t sliceCycles = sim::Board::frequency / 1000;

} // namespace

SimSession::SimSession(const SimToolOptions& options, sim::Board& board)
    : options_(options), board_(board), counts_(std::size(counterSymbols), 0) {}

Image SimSession::pixelsOf(const sim::Ks0108& display) {
    Image picture(sim::Ks0108::width, sim::Ks0108::height);
    for (int y = 0; y < sim::Ks0108::height; ++y)
        for (int x = 0; x < sim::Ks0108::width; ++x)
            if (display.pixel(x, y))
                picture.setPixel(x, y, kBlack);
    return picture;
}

std::vector<std::string> SimSession::takeLines() {
    std::lock_guard lock(mutex_);
    return std::exchange(lines_, {});
}

std::optional<Image> SimSession::takePixels() {
    std::lock_guard lock(mutex_);
    return std::exchange(pending_, std::nullopt);
}

// When a counter of the firmware moves, the display and the EEPROM hold what
// that frame did: the PNG is written first, then the line that says so.
void SimSession::report() {
    bool moved = false;
    for (std::size_t i = 0; i < counts_.size(); ++i) {
        const std::uint32_t now = board_.value(counterSymbols[i]).value_or(0);
        moved = moved || now != counts_[i];
        counts_[i] = now;
    }
    if (board_.display().takeChanged()) {
        pngStale_ = true;
        std::lock_guard lock(mutex_);
        pending_ = pixelsOf(board_.display());
    }
    // A firmware without the counters gets its picture at every change.
    if (pngStale_ && !options_.png.empty() &&
        (moved || !board_.firmware().variable("frames_done"))) {
        pngStale_ = false;
        try {
            writePngFile(pixelsOf(board_.display()), options_.png);
        } catch (const Error& e) {
            std::fprintf(stderr, "dotmason-sim: %s\n", e.what());
        }
    }
    if (moved) {
        char line[160];
        std::snprintf(line, sizeof line,
                      "Frames: seen %u, done %u, skipped %u, horizontal %u; overruns %u, "
                      "overflows %u",
                      counts_[0], counts_[1], counts_[2], counts_[3], counts_[4], counts_[5]);
        std::printf("%s\n", line);
        std::lock_guard lock(mutex_);
        lines_.emplace_back(line);
    }
}

// With --realtime the chip's time follows the wall clock throughout.
// Otherwise it runs as fast as it can while there is work, but while the
// firmware sleeps on an idle line it follows the wall clock from where it
// stands: a pause of the sender then lasts as long for the firmware as it
// really does (a firmware timing out a quiet line sees the true pause), and
// waiting costs no computing.
void SimSession::run(const std::atomic<bool>& stop) {
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    const double startSeconds = board_.seconds();
    auto paceFrom = start; // the wall time at which the chip's time was paceSeconds
    double paceSeconds = 0;
    bool pacing = options_.realtime;
    while (!stop.load(std::memory_order_relaxed)) {
        if (!board_.run(sliceCycles))
            break;
        report();
        const double simulated = board_.seconds() - startSeconds;
        if (options_.seconds > 0 && simulated >= options_.seconds)
            break;
        if (!options_.realtime) {
            const bool waiting = board_.sleeping() && board_.line().idle();
            if (waiting && !pacing) {
                paceFrom = Clock::now();
                paceSeconds = simulated;
            }
            pacing = waiting;
        }
        if (pacing)
            std::this_thread::sleep_until(
                paceFrom + std::chrono::duration_cast<Clock::duration>(
                               std::chrono::duration<double>(simulated - paceSeconds)));
    }
    report();
    wallSeconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A variable by its symbol, or a stretch of RAM given as ADDRESS:COUNT
// (0x100:16, or in decimal).
std::optional<sim::Variable> SimSession::dumped(const std::string& name) const {
    if (auto variable = board_.firmware().variable(name))
        return variable;
    long address = 0;
    long count = 0;
    char end = 0;
    if (std::sscanf(name.c_str(), "%li:%li%c", &address, &count, &end) == 2 && address >= 0 &&
        address < 0xFFFF && count > 0 && count <= 0xFFFF - address)
        return sim::Variable{static_cast<std::uint16_t>(address),
                             static_cast<std::uint16_t>(count)};
    return std::nullopt;
}

std::string SimSession::counter(const char* label, const char* symbol) const {
    const auto value = board_.value(symbol);
    return std::string(label) + ": " +
           (value ? std::to_string(*value) : std::string("not known (no symbol ") + symbol + ")") +
           "\n";
}

std::string SimSession::summary() const {
    std::string text = "Summary:\n";
    text += counter("  frames seen by the firmware", "frames_seen");
    text += counter("  frames carried out", "frames_done");
    text += counter("  frames skipped", "frames_skipped");
    text += counter("  horizontal frames ignored", "frames_horizontal");
    text += counter("  UART overruns (firmware)", "uart_overruns");
    text += counter("  ring-buffer overflows", "ring_overflows");
    const sim::Line& line = board_.line();
    text += "  overruns on the line: " + std::to_string(line.overruns()) + "\n";
    text += "  characters delivered: " + std::to_string(line.delivered()) + "\n";
    text += "  XOFFs from the firmware: " + std::to_string(line.xoffs()) + "\n";
    text += "  EEPROM bytes written: " + std::to_string(board_.eeprom().bytesWritten()) + "\n";
    text += "  EEPROM busy refusals: " + std::to_string(board_.eeprom().busyRefusals()) + "\n";
    const sim::Ks0108& display = board_.display();
    text += "  display writes while busy: " + std::to_string(display.busyWrites()) + "\n";
    text += "  display writes to no half: " + std::to_string(display.unselectedWrites()) + "\n";
    char timing[160];
    const double simulated = board_.seconds();
    std::snprintf(timing, sizeof timing, "  simulated %.3f s in %.3f s (%.1fx real time)\n",
                  simulated, wallSeconds_, wallSeconds_ > 0 ? simulated / wallSeconds_ : 0.0);
    text += timing;
    for (const std::string& name : options_.dumps) {
        const auto variable = dumped(name);
        if (!variable) {
            text += "  " + name + ": not known (no symbol " + name + ")\n";
            continue;
        }
        text += "  " + name + ":";
        for (std::uint8_t byte : board_.bytes(variable->address, variable->size)) {
            char hex[4];
            std::snprintf(hex, sizeof hex, " %02X", byte);
            text += hex;
        }
        text += "\n";
    }
    return text;
}

} // namespace dm

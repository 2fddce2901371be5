#pragma once

#include "picture/Image.h"
#include "sim/Board.h"
#include "tools/sim/SimOptions.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace dm {

// A run of the board: the simulation loop, the lines it prints when the
// firmware's counters move, the PNG, and the summary at the end.
class SimSession {
public:
    SimSession(const SimToolOptions& options, sim::Board& board);

    // Runs until stop is set, the firmware ends or faults, or the simulated
    // time is up.
    void run(const std::atomic<bool>& stop);

    std::string summary() const;
    // The display when it changed, and the lines printed, since the last call.
    std::optional<Image> takePixels();
    std::vector<std::string> takeLines();

    static Image pixelsOf(const sim::Ks0108& display);

private:
    void report();
    std::string counter(const char* label, const char* symbol) const;
    std::optional<sim::Variable> dumped(const std::string& name) const;

    const SimToolOptions& options_;
    sim::Board& board_;
    std::vector<std::uint32_t> counts_;
    std::mutex mutex_;
    std::optional<Image> pending_;
    std::vector<std::string> lines_;
    bool pngStale_ = false; // the display changed since the PNG was written
    double wallSeconds_ = 0;
};

} // namespace dm

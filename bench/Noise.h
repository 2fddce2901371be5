#pragma once

// Grain for the benchmarks' pictures: the same sequence on every run, so that
// figures from one build compare with those of the next.

#include <cstdint>
#include <random>

namespace dm::bench {

class Noise {
public:
    // Start values that differ give pictures that differ (0 included).
    explicit Noise(std::uint32_t start = 0) : engine_(start + 1) {}

    // The top `count` bits (1 to 30) of the next value.
    std::uint32_t bits(int count) {
        return static_cast<std::uint32_t>(engine_()) >> (kValueBits - count);
    }

private:
    static constexpr int kValueBits = 31; // values stay below 2^31
    std::minstd_rand engine_;
};

} // namespace dm::bench

#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace dm {

// Memory shared out among workers that each need a known amount for a while
// (a batch decoding pictures). A worker takes what its task needs and waits
// while that does not fit beside what the others hold. A task that needs
// more than the whole budget waits until nobody holds anything and then runs
// alone, so every task that could run by itself still runs.
class MemoryBudget {
public:
    explicit MemoryBudget(std::uint64_t bytes) : total_(bytes) {}

    // What one task holds; given back when it ends.
    class Share {
    public:
        Share(Share&& other) noexcept;
        Share& operator=(Share&&) = delete;
        Share(const Share&) = delete;
        ~Share();

    private:
        friend class MemoryBudget;
        Share(MemoryBudget* budget, std::uint64_t bytes) : budget_(budget), bytes_(bytes) {}
        MemoryBudget* budget_;
        std::uint64_t bytes_;
    };

    Share take(std::uint64_t bytes);
    std::uint64_t total() const { return total_; }

private:
    void giveBack(std::uint64_t bytes);

    const std::uint64_t total_;
    std::uint64_t held_ = 0;
    std::mutex mutex_;
    std::condition_variable released_;
};

// What a process may still take for the work of `workers` threads: the
// smallest of half the physical memory, what its control group's memory.max
// leaves beside what it uses, and what its address-space limit leaves beside
// what it has mapped, less a reserve for each thread's stack and allocator.
std::uint64_t availableMemory(unsigned workers);

} // namespace dm

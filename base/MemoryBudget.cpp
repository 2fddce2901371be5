/*
 * Shares a number of bytes among threads and estimates how much the process can still take. take()
 * blocks until the request fits, then returns a Share whose destructor hands the bytes back and
 * wakes the waiters; the held count changes only under the mutex. A Share points at its budget, so
 * the budget must outlive it.
 */
#include "base/MemoryBudget.h"

#include <algorithm>
#include <fstream>
#include <limits>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <utility>

namespace dm {

MemoryBudget::Share::Share(Share&& other) noexcept
    : budget_(std::exchange(other.budget_, nullptr)), bytes_(other.bytes_) {}

MemoryBudget::Share::~Share() {
    if (budget_ != nullptr)
        budget_->giveBack(bytes_);
}

MemoryBudget::Share MemoryBudget::take(std::uint64_t bytes) {
    std::unique_lock lock(mutex_);
    // Over the whole budget: alone, once everybody else is done.
    const std::uint64_t fits = std::min(bytes, total_);
    // With a budget of 100, a request for 150 counts as 100 and so waits for held_ to be 0; held_
    // then becomes 150 and keeps the others waiting until it is given back.
    released_.wait(lock, [&] { return held_ == 0 || held_ + fits <= total_; });
    held_ += bytes;
    return Share(this, bytes);
}

void MemoryBudget::giveBack(std::uint64_t bytes) {
    {
        const std::lock_guard lock(mutex_);
        held_ -= bytes;
    }
    // Wakes all, since waiters need different amounts and a single one woken might still not fit.
    released_.notify_all();
}

namespace {

constexpr std::uint64_t kUnlimited = std::numeric_limits<std::uint64_t>::max();
// The stack and malloc arena a thread reserves in the address space.
constexpr std::uint64_t kThreadReserve = std::uint64_t{72} << 20;

std::uint64_t pageSize() {
    return static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE));
}

// The process's mapped size and resident size, in bytes.
std::pair<std::uint64_t, std::uint64_t> processSizes() {
    std::ifstream statm("/proc/self/statm");
    std::uint64_t mapped = 0, resident = 0;
    statm >> mapped >> resident;
    return {mapped * pageSize(), resident * pageSize()};
}

// memory.max of the process's control group (version 2), when it sets one.
std::uint64_t controlGroupLimit() {
    std::ifstream membership("/proc/self/cgroup");
    std::string line;
    while (std::getline(membership, line)) {
        if (!line.starts_with("0::"))
            continue;
        std::ifstream max("/sys/fs/cgroup" + line.substr(3) + "/memory.max");
        std::uint64_t value = 0;
        // The file holds the word "max" when no limit is set; reading a number then fails and the
        // group counts as unlimited.
        if (max >> value)
            return value;
    }
    return kUnlimited;
}

// Use at or above the limit leaves 0 rather than wrapping round.
std::uint64_t leftOf(std::uint64_t limit, std::uint64_t used) {
    return limit == kUnlimited ? kUnlimited : limit > used ? limit - used : 0;
}

} // namespace

std::uint64_t availableMemory(unsigned workers) {
    const auto [mapped, resident] = processSizes();
    const std::uint64_t physical =
        static_cast<std::uint64_t>(::sysconf(_SC_PHYS_PAGES)) * pageSize() / 2;
    rlimit space{};
    const std::uint64_t spaceLimit =
        ::getrlimit(RLIMIT_AS, &space) == 0 && space.rlim_cur != RLIM_INFINITY
            ? static_cast<std::uint64_t>(space.rlim_cur)
            : kUnlimited;
    return std::min({physical, leftOf(controlGroupLimit(), resident),
                     leftOf(spaceLimit, mapped + workers * kThreadReserve)});
}

} // namespace dm

#include "base/MemoryBudget.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <optional>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>

namespace dm {
namespace {

// Whether a take on another thread is still waiting after a while; one that
// got through at once shows however busy the machine is.
class Taker {
public:
    Taker(MemoryBudget& budget, std::uint64_t bytes)
        : thread_([&budget, bytes, this] {
              share_.emplace(budget.take(bytes));
              taken_ = true;
              while (!release_)
                  std::this_thread::yield();
              share_.reset();
          }) {}
    ~Taker() { release_ = true; }
    bool waitsAWhile() const {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        return !taken_;
    }
    void awaitTaken() const {
        while (!taken_)
            std::this_thread::yield();
    }

private:
    std::optional<MemoryBudget::Share> share_;
    std::atomic<bool> taken_ = false;
    std::atomic<bool> release_ = false;
    std::jthread thread_;
};

TEST(MemoryBudget, TakesWaitUntilTheyFitAndTheLargestRunsAlone) {
    MemoryBudget budget(100);
    std::optional<MemoryBudget::Share> first(budget.take(60));
    std::optional<MemoryBudget::Share> small(budget.take(40)); // fits beside it
    {
        Taker second(budget, 70);
        EXPECT_TRUE(second.waitsAWhile());
        first.reset();
        EXPECT_TRUE(second.waitsAWhile()); // 40 and 70 do not fit beside each other
        small.reset();
        second.awaitTaken();
    }
    small.emplace(budget.take(10));
    {
        Taker huge(budget, 500); // more than the whole budget: alone, but it runs
        EXPECT_TRUE(huge.waitsAWhile());
        small.reset();
        huge.awaitTaken();
    }
    const MemoryBudget::Share all = budget.take(100); // everything was given back
}

TEST(MemoryBudget, AvailableMemoryKeepsWithinTheAddressSpaceLimit) {
    std::ifstream statm("/proc/self/statm");
    std::uint64_t pages = 0;
    statm >> pages;
    const std::uint64_t mapped = pages * static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE));
    rlimit old{};
    ASSERT_EQ(::getrlimit(RLIMIT_AS, &old), 0);
    const std::uint64_t room = std::uint64_t{600} << 20;
    const rlimit tight{static_cast<rlim_t>(mapped + room), old.rlim_max};
    if (old.rlim_max != RLIM_INFINITY && old.rlim_max < tight.rlim_cur)
        GTEST_SKIP() << "the address space is limited harder already";
    ASSERT_EQ(::setrlimit(RLIMIT_AS, &tight), 0);
    const std::uint64_t one = availableMemory(1);
    const std::uint64_t four = availableMemory(4);
    ASSERT_EQ(::setrlimit(RLIMIT_AS, &old), 0);
    EXPECT_LE(one, room);
    EXPECT_GT(one, room / 2);
    EXPECT_LT(four, one); // each thread reserves its stack and allocator
    EXPECT_GT(availableMemory(1), room);
}

} // namespace
} // namespace dm

/*
 * Compares CoarseSteadyClock with std::chrono::steady_clock: its readings may lag by a bounded
 * amount, must not run ahead and must not go backwards. Both clocks are reduced to nanoseconds
 * since their epoch, so the checks rely on the two sharing one origin.
 */
#include "core/observability/coarse_clock.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace zantibrel {
namespace {

std::chrono::nanoseconds since_origin(std::chrono::steady_clock::time_point when) { return when.time_since_epoch(); }
std::chrono::nanoseconds since_origin(CoarseSteadyClock::time_point when) { return when.time_since_epoch(); }

// The coarse reading lags the precise one by at most a tick (a few
// milliseconds); the bound leaves room for a descheduled thread.
constexpr std::chrono::milliseconds kLagBound{100};

TEST(CoarseSteadyClock, ReadsTheSteadyClockAtMostATickLate) {
    for (int i = 0; i < 1000; ++i) {
        const auto before = std::chrono::steady_clock::now();
        // The coarse reading is taken between two precise ones, so the later one bounds it from
        // above and the earlier one, less the allowed lag, from below.
        const auto coarse = CoarseSteadyClock::now();
        const auto after = std::chrono::steady_clock::now();
        ASSERT_LE(since_origin(coarse), since_origin(after));
        ASSERT_GE(since_origin(coarse), since_origin(before) - kLagBound);
    }
}

TEST(CoarseSteadyClock, NeverGoesBackAndFollowsTheTimeSpent) {
    const auto first = CoarseSteadyClock::now();
    auto last = first;
    for (int i = 0; i < 100000; ++i) {
        const auto reading = CoarseSteadyClock::now();
        ASSERT_GE(reading, last);
        last = reading;
    }
    const auto slept_from = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    const auto slept = std::chrono::steady_clock::now() - slept_from;
    const auto coarse_slept = CoarseSteadyClock::now() - last;
    EXPECT_GE(coarse_slept, slept - kLagBound);
    // A sleep of 30 milliseconds spans several ticks of a few milliseconds, so a coarse clock that
    // stood still would fail here.
    EXPECT_GT(coarse_slept, std::chrono::nanoseconds::zero());
}

}  // namespace
}  // namespace zantibrel

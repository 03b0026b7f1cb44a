// CoarseSteadyClock: the steady clock as the kernel last stored it at its tick.
#pragma once

#include <chrono>
#include <ctime>

namespace zantibrel {

// The steady clock as the kernel last stored it at its tick (a few
// milliseconds apart), read without asking the processor for the time: a
// read costs a few nanoseconds instead of the tens of a precise read. It
// suits samples taken line by line and summed in whole milliseconds, where
// most samples are far shorter than a millisecond: each sample then counts
// the ticks that fell inside it, so the sum over many samples follows the
// time spent. It shares the steady clock's origin.
struct CoarseSteadyClock {
    using duration = std::chrono::nanoseconds;
    using rep = duration::rep;
    using period = duration::period;
    using time_point = std::chrono::time_point<CoarseSteadyClock>;
    static constexpr bool is_steady = true;

    static time_point now() noexcept {
        timespec reading{};
        clock_gettime(CLOCK_MONOTONIC_COARSE, &reading);
        return time_point(std::chrono::seconds(reading.tv_sec) + std::chrono::nanoseconds(reading.tv_nsec));
    }
};

}  // namespace zantibrel

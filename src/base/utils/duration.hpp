// Duration: an elapsed time as whole seconds and nanoseconds, summed exactly.
#pragma once

#include <chrono>
#include <cstdint>

namespace zantibrel {

// An elapsed time as whole seconds and nanoseconds, summed exactly. Sums of
// many small timings never lose precision and only overflow after 2^64
// seconds, which is a programming error rather than a runtime condition.
struct Duration {
    std::uint64_t seconds = 0;
    std::uint32_t nanoseconds = 0;  // always below one second

    // A negative clock difference counts as zero.
    static Duration from(std::chrono::nanoseconds elapsed);

    // Throws FatalError "overflow when adding durations" when the seconds overflow.
    Duration& operator+=(const Duration& other);

    friend bool operator==(const Duration&, const Duration&) = default;
};

}  // namespace zantibrel

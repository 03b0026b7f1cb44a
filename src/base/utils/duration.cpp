// Making a Duration from an elapsed time and summing two of them exactly.

#include "base/utils/duration.hpp"

#include "base/utils/fatal_error.hpp"

namespace zantibrel {

namespace {
// Splits a time into whole seconds and a nanosecond rest below one second, which the sum relies on
// to need one carry at most.
constexpr std::uint32_t kNanosPerSecond = 1'000'000'000;
}  // namespace

Duration Duration::from(std::chrono::nanoseconds elapsed) {
    // A negative count would turn huge in the unsigned cast below.
    if (elapsed.count() <= 0) return {};
    const auto total = static_cast<std::uint64_t>(elapsed.count());
    return {total / kNanosPerSecond, static_cast<std::uint32_t>(total % kNanosPerSecond)};
}

Duration& Duration::operator+=(const Duration& other) {
    // Two rests below a second fit 32 bits: 700,000,000 + 600,000,000 leaves 300,000,000 and
    // carries 1.
    std::uint32_t nanos = nanoseconds + other.nanoseconds;
    std::uint64_t carry = 0;
    if (nanos >= kNanosPerSecond) {
        nanos -= kNanosPerSecond;
        carry = 1;
    }
    std::uint64_t sum = 0;
    // The carry alone can overflow; nothing is stored before both checks pass.
    if (__builtin_add_overflow(seconds, other.seconds, &sum) || __builtin_add_overflow(sum, carry, &sum)) {
        throw FatalError("overflow when adding durations");
    }
    seconds = sum;
    nanoseconds = nanos;
    return *this;
}

}  // namespace zantibrel

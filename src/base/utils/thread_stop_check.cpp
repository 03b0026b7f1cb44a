// The current thread's stop check, and how often long work asks it.

#include "base/utils/thread_stop_check.hpp"

#include <algorithm>

namespace zantibrel {

namespace {

// A step is a match, a value, an entry or a kilobyte scanned: a few thousand
// of them take a few milliseconds at most, and asking costs a clock read at
// most.
constexpr std::uint32_t kStepsPerAsk = 4096;

constexpr std::size_t kBytesPerStep = 1024;

thread_local ScopedStopCheck::ThreadStop thread_stop{nullptr, kStepsPerAsk};

}  // namespace

// Each scope counts its steps from the start, so that where a piece of work
// asks depends on that work alone, not on what its thread ran before.
ScopedStopCheck::ScopedStopCheck(StopCheck* check) : previous_(thread_stop) { thread_stop = {check, kStepsPerAsk}; }

ScopedStopCheck::~ScopedStopCheck() { thread_stop = previous_; }

void stop_if_asked_now_and_then(std::uint32_t steps) {
    if (thread_stop.steps_left > steps) {
        thread_stop.steps_left -= steps;
        return;
    }
    stop_if_asked_now();
}

void stop_if_asked_after_reading(std::size_t bytes) {
    // More than a count's worth of steps is one question all the same.
    stop_if_asked_now_and_then(static_cast<std::uint32_t>(std::min<std::size_t>(bytes / kBytesPerStep, kStepsPerAsk)));
}

StopCheck* thread_stop_check() { return thread_stop.check; }

void stop_if_asked_now() {
    thread_stop.steps_left = kStepsPerAsk;
    stop_if_asked(thread_stop.check);
}

}  // namespace zantibrel

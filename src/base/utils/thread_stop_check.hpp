// ScopedStopCheck and stop_if_asked_now_and_then: the stop check asked from inside one long piece of work.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/utils/stop_check.hpp"

namespace zantibrel {

// Makes `check` the stop check of the current thread's work until the scope
// ends (the thread's earlier one then comes back): each thread a call works
// on sets it for its share of the call. Long work that has no check of its
// own at hand (one huge line's matches, one large document's values, one
// long list of entries) asks it through stop_if_asked_now_and_then.
class ScopedStopCheck {
public:
    explicit ScopedStopCheck(StopCheck* check);
    ~ScopedStopCheck();
    ScopedStopCheck(const ScopedStopCheck&) = delete;
    ScopedStopCheck& operator=(const ScopedStopCheck&) = delete;

    // The thread's check and the steps left before it is asked next.
    struct ThreadStop {
        StopCheck* check;
        std::uint32_t steps_left;
    };

private:
    ThreadStop previous_;
};

// Counts `steps` steps of long work and, once every few thousand steps, asks
// the thread's stop check, throwing CallStopped where it asks the call to
// stop: counting costs a counter, so a loop may count every item or match,
// and a scan its bytes by the kilobyte once it is done. Where no check is
// set it never throws.
void stop_if_asked_now_and_then(std::uint32_t steps = 1);

// Counts a read of `bytes` bytes, a kilobyte a step: a scan is quick per
// byte, but one of a huge slice, or many scans of it, is long work.
void stop_if_asked_after_reading(std::size_t bytes);

// The stop check set for the current thread's work, or none.
StopCheck* thread_stop_check();

// Asks the thread's stop check at once (and counts the steps afresh), for
// work that counts in its own measure, such as the bytes a restore writes.
void stop_if_asked_now();

}  // namespace zantibrel

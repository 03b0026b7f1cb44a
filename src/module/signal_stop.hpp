// SignalStop: stopping a call whose interpreter lock is let go when a signal handler raises.
#pragma once

#include <atomic>
#include <chrono>
#include <thread>

#include "module/module_boundary.hpp"

#include "base/utils/stop_check.hpp"

namespace zantibrel {

// Stops a call whose lock is let go where a signal handler raises, as
// Ctrl-C's does. Asked on the thread that let the lock go, it runs the
// handlers with the lock taken back for a moment; the call's other threads
// read what it found. Taking the lock back waits for a Python thread that
// holds it to hand it over (up to the interpreter's switch interval, 5 ms),
// so after the first time it does so at most once in a while.
class SignalStop final : public StopCheck {
public:
    explicit SignalStop(InterpreterLockReleased& released) : released_(released), caller_(std::this_thread::get_id()) {}

    bool asked() override {
        if (std::this_thread::get_id() == caller_ && !stopped_.load(std::memory_order_relaxed)) {
            const auto now = std::chrono::steady_clock::now();
            if (now >= next_check_) {
                next_check_ = now + kCheckInterval;
                if (!released_.signals_handled()) stopped_.store(true, std::memory_order_relaxed);
            }
        }
        return stopped_.load(std::memory_order_relaxed);
    }

private:
    // Quick enough for a person pressing Ctrl-C; a call waits at most a
    // tenth of this for the lock in each.
    static constexpr std::chrono::milliseconds kCheckInterval{50};

    InterpreterLockReleased& released_;
    const std::thread::id caller_;
    // Read and written on the caller's thread only.
    std::chrono::steady_clock::time_point next_check_{};
    std::atomic<bool> stopped_{false};
};

}  // namespace zantibrel

#pragma once

#include <atomic>
#include <thread>

#include "module/module_boundary.hpp"

#include "base/utils/stop_check.hpp"

namespace zantibrel {

// Stops a call whose lock is let go where a signal handler raises, as
// Ctrl-C's does. Each time it is asked on the thread that let the lock go,
// it runs the handlers with the lock taken back for a moment; the call's
// other threads read what it found.
class SignalStop final : public StopCheck {
public:
    explicit SignalStop(InterpreterLockReleased& released) : released_(released), caller_(std::this_thread::get_id()) {}

    bool asked() override {
        if (std::this_thread::get_id() == caller_ && !stopped_.load(std::memory_order_relaxed) &&
            !released_.signals_handled()) {
            stopped_.store(true, std::memory_order_relaxed);
        }
        return stopped_.load(std::memory_order_relaxed);
    }

private:
    InterpreterLockReleased& released_;
    const std::thread::id caller_;
    std::atomic<bool> stopped_{false};
};

}  // namespace zantibrel

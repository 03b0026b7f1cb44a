// StopCheck: how a long call learns between two pieces of its work that it should stop.
#pragma once

#include <exception>

namespace zantibrel {

// How a long call learns, between two pieces of its work, that whoever
// called it wants it to stop (the module: a signal handler of the
// interpreter raised). `asked` is called on every thread the call works on,
// several at once, and only where stopping leaves nothing half-done.
class StopCheck {
public:
    virtual bool asked() = 0;

protected:
    ~StopCheck() = default;
};

// Thrown where a StopCheck asked the call to stop. It unwinds the call like
// any failure: a parallel loop cancels the pieces not yet begun, waits for
// the running ones and throws it again on the calling thread.
class CallStopped : public std::exception {
public:
    const char* what() const noexcept override { return "the call was asked to stop"; }
};

// Throws CallStopped where there is a check and it asks the call to stop.
inline void stop_if_asked(StopCheck* check) {
    if (check && check->asked()) throw CallStopped();
}

}  // namespace zantibrel

// Asking the stop check of the rehydration running on this thread.

#include "core/restore_limits/restore_stop.hpp"

#include <utility>

namespace zantibrel {

RestoreStopScope::RestoreStopScope(StopCheck* check)
    : previous_(std::exchange(restore_stop_detail::written_since_asked.check, check)) {}

RestoreStopScope::~RestoreStopScope() { restore_stop_detail::written_since_asked.check = previous_; }

namespace restore_stop_detail {

void ask_and_start_again() {
    written_since_asked.bytes = 0;
    stop_if_asked(written_since_asked.check);
}

}  // namespace restore_stop_detail

}  // namespace zantibrel

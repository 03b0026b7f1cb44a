// Stopping a restore as it writes: the stop check of the rehydration running on this thread.
#pragma once

#include <cstddef>

#include "base/utils/stop_check.hpp"

namespace zantibrel {

// A restore step or the token walk may write a gigabyte in one go; a
// person pressing Ctrl-C should not wait for it to end. While a scope is
// open on a thread, what the restores write there is counted, and the
// scope's check is asked each time this many more bytes are written: a
// fraction of a millisecond of writing at the speed of memory, and a call
// to the check costs a small part of that.
inline constexpr std::size_t kRestoreStopStrideBytes = std::size_t{1} << 20;

// Marks the thread as restoring for a call that `check` may stop (none:
// nothing to ask). Scopes nest; the innermost holds.
class RestoreStopScope {
public:
    explicit RestoreStopScope(StopCheck* check);
    ~RestoreStopScope();
    RestoreStopScope(const RestoreStopScope&) = delete;
    RestoreStopScope& operator=(const RestoreStopScope&) = delete;

private:
    StopCheck* previous_;
};

namespace restore_stop_detail {

struct WrittenSinceAsked {
    StopCheck* check = nullptr;
    std::size_t bytes = 0;
};

inline thread_local WrittenSinceAsked written_since_asked;

void ask_and_start_again();

}  // namespace restore_stop_detail

// Counts `bytes` more written (or read over, for a step that passes over
// much of its text to write little) on this thread; throws CallStopped where
// the scope's check, asked once a stride is full, asks the call to stop. On
// a thread without a scope (a worker of a parallel loop, whose piece is
// short) it only counts.
inline void note_restored_bytes(std::size_t bytes) {
    restore_stop_detail::WrittenSinceAsked& written = restore_stop_detail::written_since_asked;
    written.bytes += bytes;
    if (written.bytes >= kRestoreStopStrideBytes) restore_stop_detail::ask_and_start_again();
}

}  // namespace zantibrel

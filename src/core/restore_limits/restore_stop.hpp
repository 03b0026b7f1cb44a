// Stopping a restore as it writes: the bytes a restore writes, counted toward the thread's stop check.
#pragma once

#include <cstddef>

#include "base/utils/thread_stop_check.hpp"

namespace zantibrel {

// A restore step or the token walk may write a gigabyte in one go; a
// person pressing Ctrl-C should not wait for it to end. What the restores
// write on a thread is counted, and the thread's stop check (set for the
// call by a ScopedStopCheck) is asked each time this many more bytes are
// written: a fraction of a millisecond of writing at the speed of memory,
// and a call to the check costs a small part of that.
inline constexpr std::size_t kRestoreStopStrideBytes = std::size_t{1} << 20;

namespace restore_stop_detail {

inline thread_local std::size_t written_since_asked = 0;

}  // namespace restore_stop_detail

// Counts `bytes` more written (or read over, for a step that passes over
// much of its text to write little) on this thread; throws CallStopped where
// the thread's check, asked once a stride is full, asks the call to stop. On
// a thread without a check (a worker of a parallel loop, whose piece is
// short) it only counts.
inline void note_restored_bytes(std::size_t bytes) {
    std::size_t& written = restore_stop_detail::written_since_asked;
    written += bytes;
    if (written < kRestoreStopStrideBytes) return;
    written = 0;
    stop_if_asked_now();
}

}  // namespace zantibrel

// parallel_for_asking: a loop on all cores whose caller keeps asking its stop check while it waits.
#pragma once

#include <cstddef>
#include <functional>

#include <oneapi/tbb/parallel_for.h>

#include "base/utils/thread_stop_check.hpp"
#include "base/utils/worker_pool.hpp"

namespace zantibrel {

// Runs `run_block(begin, end)` over blocks that cover [0, count), on the
// pool's workers and on the calling thread. Each block runs with `check` as
// its thread's stop check. Once no block is left to take, the calling thread
// asks `check` now and then until the workers' blocks are done: only it can
// learn that a stop was asked for (a signal is seen on the interpreter's
// thread alone), and the rest of a worker's block may be long. Where it is
// asked to stop, or a block throws, the blocks not yet begun are skipped,
// the running ones end (a stop is seen by their own questions) and the
// first exception is thrown here once no block runs any more.
void run_blocks_asking(std::size_t count, StopCheck& check,
                       const std::function<void(std::size_t, std::size_t)>& run_block);

// Calls body(i) for every i below `count`, on all cores, in no fixed order,
// as oneapi::tbb::parallel_for does; where the calling thread's work has a
// stop check, it keeps asking it while it waits for the workers.
template <class Body>
void parallel_for_asking(std::size_t count, const Body& body) {
    StopCheck* const check = thread_stop_check();
    if (check == nullptr || count < 2 || !pool_has_many_workers()) {
        oneapi::tbb::parallel_for(std::size_t{0}, count, body);
        return;
    }
    run_blocks_asking(count, *check, [&body](std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i) body(i);
    });
}

}  // namespace zantibrel

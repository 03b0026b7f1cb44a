// The calling thread's worker pool: whether it has more than one worker, and
// running a stage on no more than some of them.
#pragma once

#include <oneapi/tbb/task_arena.h>

namespace zantibrel {

// Whether the worker pool of the calling thread has more than one worker.
// With one (a process held to one core), work cut into pieces for all cores
// runs a piece after another, and what the cutting costs buys nothing.
inline bool pool_has_many_workers() { return oneapi::tbb::this_task_arena::max_concurrency() > 1; }

// Runs `work` on the calling thread with at most `most` of the pool's
// workers (the calling thread among them) to share its loops, and returns
// what it returns: for work whose memory grows with the threads that share
// it. Where the pool has no more, `work` runs as it is.
template <class Work>
auto run_on_at_most(int most, const Work& work) -> decltype(work()) {
    if (oneapi::tbb::this_task_arena::max_concurrency() <= most) return work();
    oneapi::tbb::task_arena limited(most);
    return limited.execute(work);
}

}  // namespace zantibrel

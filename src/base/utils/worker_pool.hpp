// Whether the calling thread's worker pool has more than one worker.
#pragma once

#include <oneapi/tbb/task_arena.h>

namespace zantibrel {

// Whether the worker pool of the calling thread has more than one worker.
// With one (a process held to one core), work cut into pieces for all cores
// runs a piece after another, and what the cutting costs buys nothing.
inline bool pool_has_many_workers() { return oneapi::tbb::this_task_arena::max_concurrency() > 1; }

}  // namespace zantibrel

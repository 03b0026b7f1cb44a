#pragma once

namespace zantibrel {

// Hands the pages of memory freed so far back to the system. The allocator
// keeps freed pages for reuse, but a large call frees much of one stage's
// memory scattered among pages still in use, and the next stage's larger
// buffers do not fit the holes: returning the pages between stages keeps
// the stages from adding up at the call's peak. Costs a walk of the
// allocator's free lists, so only calls with much to free use it.
void return_freed_pages();

}  // namespace zantibrel

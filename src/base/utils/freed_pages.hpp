// Handing memory pages back to the system after a large call, and taking fresh ones in early.
#pragma once

#include <algorithm>
#include <cstddef>

namespace zantibrel {

// Hands the pages of memory freed so far back to the system. The allocator
// keeps freed pages for reuse, but a large call frees much of one stage's
// memory scattered among pages still in use, and the next stage's larger
// buffers do not fit the holes: returning the pages between stages keeps
// the stages from adding up at the call's peak. Costs a walk of the
// allocator's free lists, so only calls with much to free use it.
void return_freed_pages();

// How much a stage that frees about `bytes` in all, piece by piece, lets
// go of between two hand-backs: an eighth, 8 MiB at least, so that the
// walk a hand-back takes comes a few times a stage at most.
inline std::size_t freed_step_for(std::size_t bytes) { return std::max(std::size_t{8} << 20, bytes / 8); }

// Hands back the whole pages inside room of an allocated block that holds
// nothing (a list's room past its last element, once the list is done
// growing): room written and then left behind stays resident otherwise.
// Read before it is written again, the room holds zeros.
void return_spare_pages(void* room, std::size_t bytes);

// Makes the pages of a range of an allocated block resident and writable
// before it is filled: a large list filled by one thread otherwise takes
// each page's fault on that thread, one after another, while faults taken
// for several ranges at once run on as many cores. Where the system cannot,
// the pages fault in as they are written, as they would have.
void make_pages_resident(void* begin, std::size_t bytes);

}  // namespace zantibrel

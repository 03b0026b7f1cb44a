// Handing freed pages back each time the memory freed and kept has grown by a step.
#pragma once

#include <atomic>
#include <cstddef>

namespace zantibrel {

// The bytes the allocator holds freed for reuse, the pages it handed back
// included; 0 where the allocator cannot tell. Counting walks its free
// lists but touches no page.
std::size_t freed_bytes_kept();

// Hands the freed pages back (return_freed_pages) whenever the memory freed
// and kept by the allocator has grown by more than `step` bytes since they
// last went back, or since it was made. A stage that frees as it goes among
// memory it keeps (the chunks: each frees its working memory while the
// tokens and the call's entries stay) leaves holes that later, larger blocks
// do not fit, and they add up while resident; one that reuses what it frees
// keeps no more and pays for no hand-back, which walks every free list and
// makes the next work fault its pages in again. Any thread may ask at once;
// one of them hands the pages back.
class FreedGrowth {
public:
    explicit FreedGrowth(std::size_t step);

    void return_freed_pages_past_step();

private:
    std::size_t step_;
    std::atomic<std::size_t> kept_since_;
};

}  // namespace zantibrel

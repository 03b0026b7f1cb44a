// Handing freed pages back each time the memory freed and kept has grown by a step.

#include "base/utils/freed_growth.hpp"

// Any standard header says whether the C library is glibc.
#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "base/utils/freed_pages.hpp"

namespace zantibrel {

std::size_t freed_bytes_kept() {
#if defined(__GLIBC__)
    return mallinfo2().fordblks;
#else
    return 0;
#endif
}

FreedGrowth::FreedGrowth(std::size_t step) : step_(step), kept_since_(freed_bytes_kept()) {}

void FreedGrowth::return_freed_pages_past_step() {
    const std::size_t kept = freed_bytes_kept();
    std::size_t since = kept_since_.load();
    // Memory reused since shrinks what is kept: the growth is measured from there.
    if (kept < since) kept_since_.compare_exchange_strong(since, kept);
    if (kept <= since + step_) return;
    // Another thread that saw the same growth hands the pages back instead.
    if (!kept_since_.compare_exchange_strong(since, kept)) return;
    return_freed_pages();
}

}  // namespace zantibrel

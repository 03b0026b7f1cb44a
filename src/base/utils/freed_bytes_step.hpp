// Handing freed pages back each time a stage has let go of a step of bytes it counted itself.
#pragma once

#include <cstddef>

#include "base/utils/freed_pages.hpp"

namespace zantibrel {

// Hands the freed pages back (return_freed_pages) each time the bytes let
// go of since they last went back pass `step`: for a stage that frees its
// source piece by piece while what it builds takes fresh room, which the
// freed pieces do not make. The stage counts what it frees, so nothing
// walks the allocator to learn it.
class FreedBytesStep {
public:
    explicit FreedBytesStep(std::size_t step) : step_(step) {}

    void let_go_of(std::size_t bytes) {
        freed_ += bytes;
        if (freed_ < step_) return;
        return_freed_pages();
        freed_ = 0;
    }

private:
    std::size_t step_;
    std::size_t freed_ = 0;
};

}  // namespace zantibrel

#pragma once

#include <cstddef>

#include <oneapi/tbb/parallel_for.h>

namespace zantibrel {

// Entries are handed to the pool only by the tens of thousands: below that
// a visit on the caller's thread takes a few milliseconds at most, and a
// manager used outside the pipeline's pool never starts it.
inline constexpr std::size_t kEntriesVisitedOnAllCores = 65536;

// Calls visit(i) for every i below `count`, on all cores where there are
// many; each i is visited once, in no fixed order.
template <class Visit>
void visit_each_entry(std::size_t count, const Visit& visit) {
    if (count < kEntriesVisitedOnAllCores) {
        for (std::size_t i = 0; i < count; ++i) visit(i);
        return;
    }
    oneapi::tbb::parallel_for(std::size_t{0}, count, visit);
}

}  // namespace zantibrel

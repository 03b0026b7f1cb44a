// Emptying a list and handing its room back at once.
#pragma once

#include <cstddef>

#include "base/utils/freed_pages.hpp"

namespace zantibrel {

// Lists of at least this many bytes hand their pages back as they go.
inline constexpr std::size_t kListBytesWorthHandingBack = 1 << 16;

// Empties `list` (a vector or a string) and frees its room. Assigning `{}`
// empties a list but keeps its room (it assigns an empty initializer list),
// so a large list let go of that way stays held until its owner goes. A
// large list's pages also go back to the system at once: freed, they would
// stay resident in the allocator's free room, which a list made next on
// another thread does not take.
template <class List>
void release_list(List& list) {
    List gone;
    gone.swap(list);
    gone.clear();
    const std::size_t bytes = gone.capacity() * sizeof(typename List::value_type);
    if (bytes >= kListBytesWorthHandingBack) return_spare_pages(gone.data(), bytes);
}

}  // namespace zantibrel

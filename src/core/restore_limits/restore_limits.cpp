// Growing a restored text's room within its bound.

#include "core/restore_limits/restore_limits.hpp"

#include <algorithm>

namespace zantibrel {

void reserve_growth(std::string& out, std::size_t extra, std::size_t max_bytes) {
    const std::size_t needed = out.size() + extra;
    if (needed <= out.capacity()) return;
    out.reserve(std::max(needed, std::min(max_bytes, 2 * out.capacity())));
}

}  // namespace zantibrel

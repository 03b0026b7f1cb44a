/*
 * Finds a byte sequence at or after a given offset, with the result counted from the start of the
 * text.
 */
#include "core/utils/byte_search.hpp"

#include <cstring>

namespace zantibrel {

std::size_t find_bytes(std::string_view text, std::string_view needle, std::size_t from) {
    // Keeps the length subtraction below from wrapping.
    if (from > text.size()) return std::string_view::npos;
    if (needle.empty()) return from;
    const void* found = memmem(text.data() + from, text.size() - from, needle.data(), needle.size());
    return found ? static_cast<std::size_t>(static_cast<const char*>(found) - text.data()) : std::string_view::npos;
}

}  // namespace zantibrel

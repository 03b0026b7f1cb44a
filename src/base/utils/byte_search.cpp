#include "base/utils/byte_search.hpp"

#include <cstring>

namespace zantibrel {

std::size_t find_bytes(std::string_view text, std::string_view needle, std::size_t from) {
    if (from > text.size()) return std::string_view::npos;
    if (needle.empty()) return from;
    const void* found = memmem(text.data() + from, text.size() - from, needle.data(), needle.size());
    return found ? static_cast<std::size_t>(static_cast<const char*>(found) - text.data()) : std::string_view::npos;
}

std::size_t count_byte(std::string_view text, char byte) {
    std::size_t count = 0;
    if (text.empty()) return count;
    for (const char *at = text.data(), *end = text.data() + text.size();
         (at = static_cast<const char*>(std::memchr(at, byte, static_cast<std::size_t>(end - at)))) != nullptr; ++at) {
        ++count;
    }
    return count;
}

}  // namespace zantibrel

/*
 * Tells whether a text is pure ASCII by merging its bytes with OR and testing the high bits once
 * at the end; the empty text passes.
 */
#include "core/utils/ascii_classes.hpp"

#include <cstdint>
#include <cstring>

namespace zantibrel {

bool is_ascii_text(std::string_view text) {
    constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;
    std::size_t i = 0;
    std::uint64_t seen = 0;
    for (; i + 8 <= text.size(); i += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, text.data() + i, 8);
        seen |= word;
    }
    for (; i < text.size(); ++i) seen |= static_cast<unsigned char>(text[i]);
    return (seen & kHighBits) == 0;
}

}  // namespace zantibrel

// Whether a text is all ASCII, and where its next byte beyond ASCII stands, many bytes a round.

#include "base/utils/ascii_classes.hpp"

#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zantibrel {

// Both functions look for bytes with the top bit set, eight at a time through 64-bit words and
// then singly for the tail; the first merges what it reads before testing it, the second stops at
// the first hit.
bool is_ascii_text(std::string_view text) {
    constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;
    std::size_t i = 0;
#if defined(__SSE2__)
    // Sixty-four bytes a round, the high bits gathered once at the end.
    __m128i seen_blocks = _mm_setzero_si128();
    for (; i + 64 <= text.size(); i += 64) {
        const auto* at = reinterpret_cast<const __m128i*>(text.data() + i);
        seen_blocks =
            _mm_or_si128(seen_blocks, _mm_or_si128(_mm_or_si128(_mm_loadu_si128(at), _mm_loadu_si128(at + 1)),
                                                   _mm_or_si128(_mm_loadu_si128(at + 2), _mm_loadu_si128(at + 3))));
    }
    if (_mm_movemask_epi8(seen_blocks) != 0) return false;
#endif
    std::uint64_t seen = 0;
    for (; i + 8 <= text.size(); i += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, text.data() + i, 8);
        seen |= word;
    }
    // A tail byte lands in the word's lowest byte, whose top bit the mask also holds, so one test
    // covers words and tail.
    for (; i < text.size(); ++i) seen |= static_cast<unsigned char>(text[i]);
    return (seen & kHighBits) == 0;
}

std::size_t find_past_ascii(std::string_view text, std::size_t from) {
    constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;
    std::size_t at = from;
    // The lowest set bit marks the earliest byte only in little-endian order; elsewhere the byte
    // loop does the whole search.
    if constexpr (std::endian::native == std::endian::little) {
        for (; at + 8 <= text.size(); at += 8) {
            std::uint64_t word = 0;
            std::memcpy(&word, text.data() + at, 8);
            if (const std::uint64_t high = word & kHighBits) {
                // With 0xC3 as the word's first high byte, in third place, the lowest set bit is
                // 23, and 23 / 8 gives offset 2.
                return at + static_cast<std::size_t>(std::countr_zero(high)) / 8;
            }
        }
    }
    while (at < text.size() && !is_past_ascii(text[at])) ++at;
    return at;
}

}  // namespace zantibrel

#include "base/json/json_string_run.hpp"

#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zantibrel {

namespace {

bool ends_plain_run(char c) { return static_cast<unsigned char>(c) < 0x20 || c == '"' || c == '\\'; }

// Marks (high bit of the byte) every byte of `word` below 0x20, and every
// quote and backslash. Borrows may mark a byte after a marked one, never
// before, so the lowest mark is exact.
std::uint64_t run_enders(std::uint64_t word) {
    constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
    constexpr std::uint64_t kHigh = 0x8080808080808080ULL;
    const auto zero_bytes = [](std::uint64_t x) { return (x - kOnes) & ~x & kHigh; };
    const std::uint64_t control = (word - kOnes * 0x20) & ~word & kHigh;
    return control | zero_bytes(word ^ (kOnes * '"')) | zero_bytes(word ^ (kOnes * '\\'));
}

}  // namespace

std::size_t plain_string_run_end(std::string_view text, std::size_t pos) {
#if defined(__SSE2__)
    // Sixteen bytes at a time: a byte ends the run where it is a quote, a
    // backslash, or below 0x20 (a signed compare, with the high-bit bytes
    // of UTF-8 lifted out of its way by the xor).
    const __m128i quote = _mm_set1_epi8('"');
    const __m128i backslash = _mm_set1_epi8('\\');
    const __m128i flip = _mm_set1_epi8(static_cast<char>(0x80));
    const __m128i below_space = _mm_set1_epi8(static_cast<char>(0x20 ^ 0x80));
    for (; pos + 16 <= text.size(); pos += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + pos));
        const __m128i enders =
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, quote), _mm_cmpeq_epi8(bytes, backslash)),
                         _mm_cmplt_epi8(_mm_xor_si128(bytes, flip), below_space));
        if (const int mask = _mm_movemask_epi8(enders)) {
            return pos + static_cast<std::size_t>(std::countr_zero(static_cast<unsigned>(mask)));
        }
    }
#endif
    if constexpr (std::endian::native == std::endian::little) {
        for (; pos + sizeof(std::uint64_t) <= text.size(); pos += sizeof(std::uint64_t)) {
            std::uint64_t word = 0;
            std::memcpy(&word, text.data() + pos, sizeof(word));
            if (const std::uint64_t marks = run_enders(word)) {
                return pos + static_cast<std::size_t>(std::countr_zero(marks)) / 8;
            }
        }
    }
    while (pos < text.size() && !ends_plain_run(text[pos])) ++pos;
    return pos;
}

}  // namespace zantibrel

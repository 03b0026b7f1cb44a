// The ends of a combined line's address and path runs, found sixteen bytes a step.
#include "plugins/web_log_plugin/field_runs.hpp"

#include <bit>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zantibrel::web_log {

namespace {

constexpr std::size_t kBlock = 16;

#if defined(__SSE2__)
// Bytes from `low` to `high` (both ASCII), compared as signed bytes: a byte
// past ASCII reads negative and falls in no such range.
__m128i in_range(__m128i bytes, char low, char high) {
    return _mm_and_si128(_mm_cmpgt_epi8(bytes, _mm_set1_epi8(static_cast<char>(low - 1))),
                         _mm_cmplt_epi8(bytes, _mm_set1_epi8(static_cast<char>(high + 1))));
}
#endif

// A byte class, each tested a block at a time where the machine can and
// byte by byte for the tail shorter than a block.
struct AddressBytes {
    static bool member(char c) { return is_address_byte(c); }
#if defined(__SSE2__)
    static __m128i members(__m128i bytes) {
        // '0' to '9' and ':' stand together; setting the 0x20 bit maps 'A'-'F'
        // onto 'a'-'f' and no byte outside those two ranges onto them.
        const __m128i digits_or_colon = in_range(bytes, '0', ':');
        const __m128i dot = _mm_cmpeq_epi8(bytes, _mm_set1_epi8('.'));
        const __m128i hex_letter = in_range(_mm_or_si128(bytes, _mm_set1_epi8(0x20)), 'a', 'f');
        return _mm_or_si128(_mm_or_si128(digits_or_colon, dot), hex_letter);
    }
#endif
};

struct NonSpaceBytes {
    static bool member(char c) { return is_non_space_byte(c); }
#if defined(__SSE2__)
    static __m128i members(__m128i bytes) {
        const __m128i space = _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(' ')), in_range(bytes, '\t', '\r'));
        return _mm_xor_si128(space, _mm_set1_epi8(-1));
    }
#endif
};

template <class Bytes>
std::size_t run_end(std::string_view text, std::size_t from) {
    std::size_t at = from;
#if defined(__SSE2__)
    for (; at + kBlock <= text.size(); at += kBlock) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + at));
        const unsigned outside = ~static_cast<unsigned>(_mm_movemask_epi8(Bytes::members(bytes))) & 0xFFFFu;
        if (outside != 0) return at + static_cast<std::size_t>(std::countr_zero(outside));
    }
#endif
    while (at < text.size() && Bytes::member(text[at])) ++at;
    return at;
}

}  // namespace

std::size_t address_run_end(std::string_view text, std::size_t from) { return run_end<AddressBytes>(text, from); }

std::size_t non_space_run_end(std::string_view text, std::size_t from) { return run_end<NonSpaceBytes>(text, from); }

}  // namespace zantibrel::web_log

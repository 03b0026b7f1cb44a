// Finding a run of bytes in a text, by its rarest byte or by its opening pair.

#include "base/utils/byte_search.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "base/utils/thread_stop_check.hpp"

namespace zantibrel {

std::size_t find_bytes(std::string_view text, std::string_view needle, std::size_t from) {
    if (from > text.size()) return std::string_view::npos;
    if (needle.empty()) return from;
    const void* found = memmem(text.data() + from, text.size() - from, needle.data(), needle.size());
    const std::size_t at =
        found ? static_cast<std::size_t>(static_cast<const char*>(found) - text.data()) : std::string_view::npos;
    // A detect may search a huge slice for one word after another.
    stop_if_asked_after_reading(std::min(at, text.size()) - from);
    return at;
}

bool contains_by_rare_byte(std::string_view text, std::string_view needle, std::size_t rare) {
    // More of the rare byte than one in this many bytes read so far is thick.
    constexpr std::size_t kLeastGap = 64;
    constexpr std::size_t kFirstFew = 16;
    std::size_t seen = 0;
    for (std::size_t at = text.find(needle[rare], rare); at != std::string_view::npos;
         at = text.find(needle[rare], at + 1)) {
        const std::size_t start = at - rare;
        if (text.substr(start).starts_with(needle)) return true;
        // Every start up to this one has been tried.
        if (++seen > kFirstFew + at / kLeastGap) return find_bytes(text, needle, start + 1) != std::string_view::npos;
    }
    return false;
}

bool contains_by_opening_pair(std::string_view text, std::string_view needle) {
    return any_pair_opening(text, std::array{needle},
                            [&](std::size_t at) { return text.substr(at).starts_with(needle); });
}

std::size_t find_last_byte(std::string_view text, char byte) {
    if (text.empty()) return std::string_view::npos;
    const void* found = memrchr(text.data(), static_cast<unsigned char>(byte), text.size());
    return found ? static_cast<std::size_t>(static_cast<const char*>(found) - text.data()) : std::string_view::npos;
}

std::size_t count_byte(std::string_view text, char byte) {
    std::size_t count = 0;
    std::size_t at = 0;
#if defined(__SSE2__)
    // Each byte lane counts its matches (a match compares as -1) for at most
    // 255 blocks, then the lanes are summed: no test or call per match, so a
    // byte that stands every few bytes costs no more than a rare one.
    constexpr std::size_t kBlock = 16;
    constexpr std::size_t kBlocksPerSum = 255;
    const __m128i needle = _mm_set1_epi8(byte);
    const __m128i zero = _mm_setzero_si128();
    while (at + kBlock <= text.size()) {
        const std::size_t blocks = std::min((text.size() - at) / kBlock, kBlocksPerSum);
        __m128i lanes = zero;
        for (std::size_t b = 0; b < blocks; ++b, at += kBlock) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + at));
            lanes = _mm_sub_epi8(lanes, _mm_cmpeq_epi8(bytes, needle));
        }
        const __m128i sums = _mm_sad_epu8(lanes, zero);
        count += static_cast<std::size_t>(_mm_cvtsi128_si64(sums)) +
                 static_cast<std::size_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(sums, sums)));
    }
#endif
    for (; at < text.size(); ++at) count += text[at] == byte ? 1 : 0;
    return count;
}

}  // namespace zantibrel

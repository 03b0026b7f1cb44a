// Counting the bytes of a UTF-8 text that continue a character, and its highest byte.

#include "base/utils/utf8_counts.hpp"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zantibrel {
namespace {

// Counts the continuation bytes of a text and raises `highest` to its
// highest byte, in plain loops the compiler turns into vector code.
// Counting a block of at most 255 bytes in one byte, which cannot overflow,
// lets it count in byte lanes.
void count_bytes(std::string_view text, std::uint64_t& continuation_bytes, unsigned char& highest) {
    constexpr std::size_t kBlock = 255;
    for (std::size_t begin = 0; begin < text.size(); begin += kBlock) {
        const std::string_view block = text.substr(begin, kBlock);
        std::uint8_t block_continuations = 0;
        unsigned char block_highest = 0;
        for (const char c : block) {
            const auto byte = static_cast<unsigned char>(c);
            block_continuations += (byte & 0xC0) == 0x80 ? 1 : 0;
            block_highest = std::max(block_highest, byte);
        }
        continuation_bytes += block_continuations;
        highest = std::max(highest, block_highest);
    }
}

#if defined(__SSE2__)
// As count_bytes over the text's whole sixteen-byte blocks, sixteen bytes a
// step: a gigabyte is read at the speed of memory. Gives how many bytes it
// counted.
std::size_t count_by_sixteen(std::string_view text, std::uint64_t& continuation_bytes, unsigned char& highest) {
    // A byte lane counts at most 255 steps before its count is summed.
    constexpr std::size_t kStepsPerSum = 255;
    const __m128i top_two_bits = _mm_set1_epi8(static_cast<char>(0xC0));
    const __m128i continuation = _mm_set1_epi8(static_cast<char>(0x80));
    __m128i highest_lanes = _mm_setzero_si128();
    const char* const whole_blocks_end = text.data() + text.size() / 16 * 16;
    const char* at = text.data();
    while (at != whole_blocks_end) {
        __m128i lane_counts = _mm_setzero_si128();
        const char* const sum_end = at + 16 * std::min<std::size_t>(kStepsPerSum, (whole_blocks_end - at) / 16);
        for (; at != sum_end; at += 16) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
            highest_lanes = _mm_max_epu8(highest_lanes, bytes);
            // All ones, i.e. minus one, in the lane of a continuation byte.
            lane_counts = _mm_sub_epi8(lane_counts, _mm_cmpeq_epi8(_mm_and_si128(bytes, top_two_bits), continuation));
        }
        const __m128i sums = _mm_sad_epu8(lane_counts, _mm_setzero_si128());
        continuation_bytes += static_cast<std::uint64_t>(_mm_cvtsi128_si64(sums)) +
                              static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(sums, sums)));
    }
    alignas(16) unsigned char lanes[16];
    _mm_store_si128(reinterpret_cast<__m128i*>(lanes), highest_lanes);
    for (const unsigned char lane : lanes) highest = std::max(highest, lane);
    return static_cast<std::size_t>(at - text.data());
}
#endif

}  // namespace

// Lead bytes up to 0xC3 start characters below U+0100, lead bytes below 0xF0
// characters below U+10000.
std::uint8_t Utf8Counts::char_width() const {
    if (highest <= 0xC3) return 1;
    return highest < 0xF0 ? 2 : 4;
}

Utf8Counts count_utf8(std::string_view text) {
    Utf8Counts counts;
    std::size_t counted = 0;
#if defined(__SSE2__)
    counted = count_by_sixteen(text, counts.continuation_bytes, counts.highest);
#endif
    count_bytes(text.substr(counted), counts.continuation_bytes, counts.highest);
    return counts;
}

}  // namespace zantibrel

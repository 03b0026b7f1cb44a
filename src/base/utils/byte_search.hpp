// Byte searches: marks of bytes eight at a time in a register, and finding a needle's bytes.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "base/utils/wide_byte_steps.hpp"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zantibrel {

// Marks (the high bit of the byte) every byte of `word` below `bound` (at
// most 0x80), eight bytes at once in a plain register. Borrows may mark a
// byte after a marked one, never before: the lowest mark is exact, and a
// word without a mark holds no such byte.
constexpr std::uint64_t marks_of_bytes_below(std::uint64_t word, unsigned char bound) {
    constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
    constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;
    return (word - kOnes * bound) & ~word & kHighBits;
}

// The same for every byte of `word` equal to `byte`.
constexpr std::uint64_t marks_of_byte(std::uint64_t word, char byte) {
    constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
    return marks_of_bytes_below(word ^ (kOnes * static_cast<unsigned char>(byte)), 1);
}

// The position of the first `needle` in `text` at or after `from`, or npos.
// Unlike std::string_view::find, which stops at every byte equal to the
// needle's first one, this skips ahead over whole stretches: a restore
// looks for markers such as "// [FUZZY_DUP]" in texts full of '/' and '$'.
std::size_t find_bytes(std::string_view text, std::string_view needle, std::size_t from = 0);

// Whether `needle` (two bytes or more) occurs in `text`, tested sixteen
// places a step where the needle's first two bytes stand together: for a
// needle whose first byte is frequent (the '-' of "-c", the 'a' of "at "),
// where std::string_view::find makes a call at every such byte. A needle
// with a rare first byte is found faster by find_bytes.
bool contains_by_opening_pair(std::string_view text, std::string_view needle);

// Whether `needle` occurs in `text`, found by its byte at `rare` (a place
// within it), chosen rare in the texts searched: memchr steps from one such
// byte to the next far faster than memmem reads the text, and the needle is
// compared only where one stands. Where they come thick (a text full of
// that byte), the rest is searched by find_bytes, so no text costs more
// than a few comparisons per byte.
bool contains_by_rare_byte(std::string_view text, std::string_view needle, std::size_t rare);

#if defined(ZANTIBREL_WIDE_BYTE_STEPS)
namespace pair_opening_detail {

// any_pair_opening's steps of thirty-two places, taken from `at` on while a
// step and the byte after it lie within the text; `at` is left at the first
// place no step read. Whether a visit answered true.
template <std::size_t N, class Visit>
__attribute__((target("avx2"))) bool visit_wide_steps(std::string_view text,
                                                      const std::array<std::string_view, N>& words, Visit& visit,
                                                      std::size_t& at) {
    constexpr std::size_t kWideStep = 32;
    // Plain arrays: a vector type as a template argument loses its alignment.
    __m256i wanted_firsts[N];
    __m256i wanted_seconds[N];
    for (std::size_t i = 0; i < N; ++i) {
        wanted_firsts[i] = _mm256_set1_epi8(words[i][0]);
        wanted_seconds[i] = _mm256_set1_epi8(words[i][1]);
    }
    for (; at + kWideStep + 1 <= text.size(); at += kWideStep) {
        const __m256i firsts = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(text.data() + at));
        const __m256i seconds = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(text.data() + at + 1));
        __m256i opens = _mm256_setzero_si256();
        for (std::size_t i = 0; i < N; ++i) {
            opens = _mm256_or_si256(opens, _mm256_and_si256(_mm256_cmpeq_epi8(firsts, wanted_firsts[i]),
                                                            _mm256_cmpeq_epi8(seconds, wanted_seconds[i])));
        }
        for (auto candidates = static_cast<std::uint32_t>(_mm256_movemask_epi8(opens)); candidates != 0;
             candidates &= candidates - 1) {
            if (visit(at + static_cast<std::size_t>(std::countr_zero(candidates)))) return true;
        }
    }
    return false;
}

}  // namespace pair_opening_detail
#endif

// Hands `visit` every place of `text` where the first two bytes of one of
// `words` (each two bytes or more) stand, in text order, until it answers
// true; whether one did. Sixteen places a step where the machine can
// (thirty-two where the processor has AVX2: the pass over a text without
// such a place then takes half the instructions), each step reading its
// bytes and the same number after them, so a pair that runs past the step's
// last place is seen whole: for words whose first byte is frequent ('a',
// 'i', 'c', '-'), where a search per word would stop at every such byte.
template <std::size_t N, class Visit>
bool any_pair_opening(std::string_view text, const std::array<std::string_view, N>& words, Visit&& visit) {
    std::size_t at = 0;
#if defined(ZANTIBREL_WIDE_BYTE_STEPS)
    constexpr std::size_t kShortestForWideStep = 33;
    if (text.size() >= kShortestForWideStep && processor_takes_wide_byte_steps() &&
        pair_opening_detail::visit_wide_steps(text, words, visit, at)) {
        return true;
    }
#endif
#if defined(__SSE2__)
    constexpr std::size_t kBlock = 16;
    for (; at + kBlock + 1 <= text.size(); at += kBlock) {
        const __m128i firsts = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + at));
        const __m128i seconds = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + at + 1));
        __m128i opens = _mm_setzero_si128();
        for (const std::string_view word : words) {
            opens = _mm_or_si128(opens, _mm_and_si128(_mm_cmpeq_epi8(firsts, _mm_set1_epi8(word[0])),
                                                      _mm_cmpeq_epi8(seconds, _mm_set1_epi8(word[1]))));
        }
        for (auto candidates = static_cast<unsigned>(_mm_movemask_epi8(opens)); candidates != 0;
             candidates &= candidates - 1) {
            if (visit(at + static_cast<std::size_t>(std::countr_zero(candidates)))) return true;
        }
    }
#endif
    for (; at + 1 < text.size(); ++at) {
        for (const std::string_view word : words) {
            if (text[at] != word[0] || text[at + 1] != word[1]) continue;
            if (visit(at)) return true;
            break;
        }
    }
    return false;
}

// Hands `visit` every place of `text` at or after `from` where `byte`
// stands, in text order, sixteen places a step where the machine can: where
// the byte comes every few bytes, a search call for each would cost more
// than reading the bytes. `visit(at)` answers where to go on from, past
// `at` (a visit may pass over a stretch it has read itself).
template <class Visit>
void for_each_place_of_byte(std::string_view text, std::size_t from, char byte, Visit&& visit) {
    std::size_t at = from;
#if defined(__SSE2__)
    constexpr std::size_t kBlock = 16;
    const __m128i wanted = _mm_set1_epi8(byte);
    while (at + kBlock <= text.size()) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + at));
        auto places = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, wanted)));
        std::size_t next = at + kBlock;
        while (places != 0) {
            const std::size_t resume = visit(at + static_cast<std::size_t>(std::countr_zero(places)));
            if (resume >= at + kBlock) {
                next = resume;
                break;
            }
            places &= ~((1u << (resume - at)) - 1);
        }
        at = next;
    }
#endif
    while (at < text.size()) at = text[at] == byte ? visit(at) : at + 1;
}

// Exactly text.rfind(byte): where the last `byte` of the text stands, or
// npos. Read many bytes a step from the end, where rfind looks at one byte
// at a time: the token walk asks what follows the last '$' of every piece
// that holds one, most of a piece often coming after it.
std::size_t find_last_byte(std::string_view text, char byte);

// How many times `byte` occurs in `text`, counted sixteen bytes at a time:
// the parallel road counts the line feeds of its whole input, the result
// reader the braces of its whole text.
std::size_t count_byte(std::string_view text, char byte);

}  // namespace zantibrel

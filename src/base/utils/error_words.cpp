// Whether a text holds an error word (error, fail, fatal, panic, …), found through rare letter pairs.
#include "base/utils/error_words.hpp"

#include <array>
#include <bit>
#include <cstddef>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "base/utils/ascii_classes.hpp"
#include "base/utils/text_search.hpp"
#include "base/utils/wide_byte_steps.hpp"
#include "base/utils/zero_tallies.hpp"

namespace zantibrel {

namespace {

// An error word and where in it stands a pair of its letters that is rare in
// other text: the word is compared only where that pair stands, so the search
// passes over text a block at a time instead of stopping at every "e" or "t".
struct AnchoredWord {
    std::string_view word;
    std::size_t pair_at;
};

constexpr std::array<AnchoredWord, 8> kErrorWords = {{
    {"error", 1},      // "rr"
    {"fail", 0},       // "fa"
    {"fatal", 0},      // "fa"
    {"panic", 2},      // "ni"
    {"exception", 1},  // "xc"
    {"traceback", 5},  // "ba"
    {"denied", 2},     // "ni"
    {"refused", 2},    // "fu"
}};

// The distinct pairs above, in lower case.
constexpr std::array<std::string_view, 6> kPairs = {"rr", "fa", "ni", "xc", "ba", "fu"};

constexpr bool every_word_has_a_listed_pair() {
    for (const AnchoredWord& anchored : kErrorWords) {
        const std::string_view pair = anchored.word.substr(anchored.pair_at, 2);
        bool listed = false;
        for (const std::string_view known : kPairs) listed = listed || known == pair;
        if (!listed) return false;
    }
    return true;
}
static_assert(every_word_has_a_listed_pair());

// Where the error word that stands with its pair at `at` starts (at + 1 <
// text.size()), or npos where none does.
std::size_t error_word_at(std::string_view text, std::size_t at) {
    const char first = to_ascii_lower(text[at]);
    const char second = to_ascii_lower(text[at + 1]);
    for (const AnchoredWord& anchored : kErrorWords) {
        if (anchored.word[anchored.pair_at] != first || anchored.word[anchored.pair_at + 1] != second ||
            at < anchored.pair_at) {
            continue;
        }
        if (starts_with_ignoring_ascii_case(text.substr(at - anchored.pair_at), anchored.word)) {
            return at - anchored.pair_at;
        }
    }
    return std::string_view::npos;
}

#if defined(__SSE2__)
// One bit per byte of the sixteen at `data` where one of the pairs begins, in
// any ASCII case (setting the case bit folds exactly the letters' two cases
// onto one); the seventeenth byte is read too.
unsigned pair_starts(const char* data) {
    const __m128i case_bit = _mm_set1_epi8(0x20);
    const __m128i first = _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(data)), case_bit);
    const __m128i second = _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(data + 1)), case_bit);
    __m128i hits = _mm_setzero_si128();
    for (const std::string_view pair : kPairs) {
        const __m128i both = _mm_and_si128(_mm_cmpeq_epi8(first, _mm_set1_epi8(pair[0])),
                                           _mm_cmpeq_epi8(second, _mm_set1_epi8(pair[1])));
        hits = _mm_or_si128(hits, both);
    }
    return static_cast<unsigned>(_mm_movemask_epi8(hits));
}
#endif

#if defined(ZANTIBREL_WIDE_BYTE_STEPS)
// The same for the thirty-two bytes at `data`, the thirty-third read too.
__attribute__((target("avx2"))) unsigned wide_pair_starts(const char* data) {
    const __m256i case_bit = _mm256_set1_epi8(0x20);
    const __m256i first = _mm256_or_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(data)), case_bit);
    const __m256i second = _mm256_or_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(data + 1)), case_bit);
    __m256i hits = _mm256_setzero_si256();
    for (const std::string_view pair : kPairs) {
        const __m256i both = _mm256_and_si256(_mm256_cmpeq_epi8(first, _mm256_set1_epi8(pair[0])),
                                              _mm256_cmpeq_epi8(second, _mm256_set1_epi8(pair[1])));
        hits = _mm256_or_si256(hits, both);
    }
    return static_cast<unsigned>(_mm256_movemask_epi8(hits));
}
#endif

// The first error word of a text of more than `Width` bytes, read a block of
// `Width` bytes at a time: `starts` gives a block's pair starts, one bit per
// byte, reading the byte after the block too.
template <std::size_t Width, typename Starts>
std::size_t find_by_blocks(std::string_view text, Starts&& starts) {
    static_assert(Width <= 32);
    // Where a word stands first at a pair start of the block at `block` from
    // `from` on: the word's own start, or npos.
    const auto word_in_block = [&](std::size_t block, std::size_t from) {
        unsigned mask = starts(text.data() + block) & (~0u << (from - block));
        for (; mask != 0; mask &= mask - 1) {
            const std::size_t word = error_word_at(text, block + static_cast<std::size_t>(std::countr_zero(mask)));
            if (word != std::string_view::npos) return word;
        }
        return std::string_view::npos;
    };
    std::size_t pos = 0;
    for (; pos + Width + 1 <= text.size(); pos += Width) {
        if (const std::size_t word = word_in_block(pos, pos); word != std::string_view::npos) return word;
    }
    // The last pair starts, in a block that ends with the text.
    return pos + 1 < text.size() ? word_in_block(text.size() - Width - 1, pos) : std::string_view::npos;
}

}  // namespace

std::size_t find_error_word(std::string_view text) {
#if defined(ZANTIBREL_WIDE_BYTE_STEPS)
    if (text.size() >= 33 && processor_takes_wide_byte_steps()) return find_by_blocks<32>(text, wide_pair_starts);
#endif
#if defined(__SSE2__)
    if (text.size() >= 17) return find_by_blocks<16>(text, pair_starts);
#endif
    for (std::size_t pos = 0; pos + 1 < text.size(); ++pos) {
        if (const std::size_t word = error_word_at(text, pos); word != std::string_view::npos) return word;
    }
    return std::string_view::npos;
}

bool holds_error_word(std::string_view text) { return find_error_word(text) != std::string_view::npos; }

bool names_trouble(std::string_view line) { return holds_error_word(line) && error_word_names_trouble(line); }

bool error_word_names_trouble(std::string_view line) {
    return !holds_zero_tally(line) || holds_error_word(without_zero_tallies(line));
}

}  // namespace zantibrel

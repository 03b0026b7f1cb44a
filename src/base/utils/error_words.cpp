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
// The pairs' bytes as tables by halves: entry `h` of a table holds bit `i`
// where the byte at `place` of the `i`th pair has `h` as its low (or high)
// four bits, each table written twice, once for each half of a wide step. A
// byte's two entries share bit `i` exactly where it is that byte of the
// `i`th pair, so one shuffle per table tells all the pairs at once.
struct PairHalves {
    alignas(32) std::array<char, 32> low{};
    alignas(32) std::array<char, 32> high{};
};

constexpr PairHalves pair_halves(std::size_t place) {
    static_assert(kPairs.size() <= 8);
    PairHalves halves;
    for (std::size_t i = 0; i < kPairs.size(); ++i) {
        const auto byte = static_cast<unsigned char>(kPairs[i][place]);
        for (const std::size_t half : {std::size_t{0}, std::size_t{16}}) {
            halves.low[half + (byte & 0x0Fu)] = static_cast<char>(halves.low[half + (byte & 0x0Fu)] | (1u << i));
            halves.high[half + (byte >> 4)] = static_cast<char>(halves.high[half + (byte >> 4)] | (1u << i));
        }
    }
    return halves;
}

constexpr PairHalves kFirstHalves = pair_halves(0);
constexpr PairHalves kSecondHalves = pair_halves(1);

// The bits of the pairs whose byte at the halves' place each byte is.
__attribute__((target("avx2"))) __m256i pairs_of(__m256i bytes, const PairHalves& halves) {
    const __m256i four_bits = _mm256_set1_epi8(0x0F);
    const __m256i low = _mm256_shuffle_epi8(_mm256_load_si256(reinterpret_cast<const __m256i*>(halves.low.data())),
                                            _mm256_and_si256(bytes, four_bits));
    const __m256i high = _mm256_shuffle_epi8(_mm256_load_si256(reinterpret_cast<const __m256i*>(halves.high.data())),
                                             _mm256_and_si256(_mm256_srli_epi16(bytes, 4), four_bits));
    return _mm256_and_si256(low, high);
}

// The same for the thirty-two bytes at `data`, the thirty-third read too.
__attribute__((target("avx2"))) unsigned wide_pair_starts(const char* data) {
    const __m256i case_bit = _mm256_set1_epi8(0x20);
    const __m256i first = _mm256_or_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(data)), case_bit);
    const __m256i second = _mm256_or_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(data + 1)), case_bit);
    const __m256i shared = _mm256_and_si256(pairs_of(first, kFirstHalves), pairs_of(second, kSecondHalves));
    return ~static_cast<unsigned>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(shared, _mm256_setzero_si256())));
}
#endif

// The first error word of a text of more than `Width` bytes, read a block of
// `Width` bytes at a time: `starts` gives a block's pair starts, one bit per
// byte, reading the byte after the block too.
template <std::size_t Width, typename Starts>
std::size_t find_by_blocks(std::string_view text, Starts&& starts) {
    static_assert(Width <= 32);
    // Where a word stands first at a pair start `mask` marks in the block at
    // `block`: the word's own start, or npos. The blocks' tests stay in this
    // body, so that a caller written for wider steps makes them in place.
    const auto word_in_block = [&](std::size_t block, unsigned mask) {
        for (; mask != 0; mask &= mask - 1) {
            const std::size_t word = error_word_at(text, block + static_cast<std::size_t>(std::countr_zero(mask)));
            if (word != std::string_view::npos) return word;
        }
        return std::string_view::npos;
    };
    std::size_t pos = 0;
    for (; pos + Width + 1 <= text.size(); pos += Width) {
        const std::size_t word = word_in_block(pos, starts(text.data() + pos));
        if (word != std::string_view::npos) return word;
    }
    if (pos + 1 >= text.size()) return std::string_view::npos;
    // The last pair starts, in a block that ends with the text.
    const std::size_t last = text.size() - Width - 1;
    return word_in_block(last, starts(text.data() + last) & (~0u << (pos - last)));
}

#if defined(ZANTIBREL_WIDE_BYTE_STEPS)
// The search by blocks of thirty-two, written for AVX2 as a whole: each
// block's test is made in place, not called a block at a time.
__attribute__((target("avx2"), flatten)) std::size_t find_by_wide_blocks(std::string_view text) {
    return find_by_blocks<32>(text, wide_pair_starts);
}
#endif

}  // namespace

std::size_t find_error_word(std::string_view text) {
#if defined(ZANTIBREL_WIDE_BYTE_STEPS)
    if (text.size() >= 33 && processor_takes_wide_byte_steps()) return find_by_wide_blocks(text);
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

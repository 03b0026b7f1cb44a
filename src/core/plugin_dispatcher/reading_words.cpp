// The words of a text as a reader compares them, read sixteen bytes a step.
#include "core/plugin_dispatcher/reading_words.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "base/utils/ansi.hpp"
#include "base/utils/ascii_classes.hpp"
#include "base/utils/wide_byte_steps.hpp"

namespace zantibrel {

namespace {

constexpr char kEscape = '\x1b';

// Where the escape at `at` stops being read: past its sequence, or past the
// escape byte alone where it opens none.
std::size_t after_escape(std::string_view text, std::size_t at) {
    return at + std::max<std::size_t>(escape_sequence_length(text, at), 1);
}

// Where a quoted text's escape ("\n", "\t", "\"") that starts at `at` ends.
std::size_t after_quoted_escape(std::string_view text, std::size_t at) { return std::min(at + 2, text.size()); }

// Appends a gap to the words: one blank, where none stands last.
void append_gap(std::string& words, std::size_t& written) {
    if (words[written - 1] != ' ') words[written++] = ' ';
}

#if defined(__SSE2__)
constexpr std::size_t kBlock = 16;

// The sixteen bytes at `data` as the words read them: ASCII letters
// lower-cased, the rest as they are; and which of them the words read as
// letters (ASCII letters and bytes past ASCII), all bits of a byte each.
struct BlockRead {
    __m128i lowered;
    __m128i as_letters;
};

BlockRead read_of_block(const char* data) {
    const __m128i case_bit = _mm_set1_epi8(0x20);
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data));
    const __m128i folded = _mm_or_si128(bytes, case_bit);
    const __m128i letters =
        _mm_and_si128(_mm_cmpgt_epi8(folded, _mm_set1_epi8('a' - 1)), _mm_cmplt_epi8(folded, _mm_set1_epi8('z' + 1)));
    return {_mm_or_si128(bytes, _mm_and_si128(letters, case_bit)),
            _mm_or_si128(letters, _mm_cmplt_epi8(bytes, _mm_setzero_si128()))};
}

// Reads the first `count` of the sixteen bytes at `data` (none of them an
// escape or a backslash) into the words at `written`, a run of letters (ASCII
// letters lower-cased, bytes past ASCII as they are) copied as one block and
// a run of other bytes one gap. Writes up to sixteen bytes past `written`.
void read_block(const char* data, std::size_t count, std::string& words, std::size_t& written) {
    const BlockRead block = read_of_block(data);
    const auto read_as_letters = static_cast<unsigned>(_mm_movemask_epi8(block.as_letters));
    // Twice the block, so a run's copy may start anywhere in the first.
    alignas(kBlock) std::array<char, 2 * kBlock> read{};
    _mm_store_si128(reinterpret_cast<__m128i*>(read.data()), block.lowered);
    for (std::size_t at = 0; at < count;) {
        const unsigned rest = read_as_letters >> at;
        const std::size_t letters_run = std::min<std::size_t>(std::countr_one(rest), count - at);
        if (letters_run != 0) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(words.data() + written),
                             _mm_loadu_si128(reinterpret_cast<const __m128i*>(read.data() + at)));
            written += letters_run;
            at += letters_run;
            continue;
        }
        append_gap(words, written);
        at += std::min<std::size_t>(std::countr_zero(rest), count - at);
    }
}

// The escapes and backslashes among the sixteen bytes at `data`, one bit each.
unsigned escapes_of_block(const char* data) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data));
    return static_cast<unsigned>(_mm_movemask_epi8(
        _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(kEscape)), _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\\')))));
}

// How many of the sixteen bytes at `data` come before an escape or a backslash.
std::size_t plain_bytes_of_block(const char* data) {
    return std::min<std::size_t>(std::countr_zero(escapes_of_block(data)), kBlock);
}

#if defined(ZANTIBREL_WIDE_BYTE_STEPS)
// For each set of eight places (a bit each), the shuffle that packs the
// bytes at those places to the front, in order.
constexpr auto kPackEight = [] {
    std::array<std::array<char, kBlock>, 256> packs{};
    for (unsigned kept = 0; kept < 256; ++kept) {
        packs[kept].fill(static_cast<char>(0x80));
        std::size_t to = 0;
        for (unsigned place = 0; place < 8; ++place) {
            if ((kept >> place & 1) != 0) packs[kept][to++] = static_cast<char>(place);
        }
    }
    return packs;
}();

// read_block with no step per run: each byte kept (a letter, or the first
// byte of a gap after a letter) is packed by a shuffle, eight at a time.
__attribute__((target("avx2"), always_inline)) inline void read_block_packed(const char* data, std::size_t count,
                                                                             char* words, std::size_t& written) {
    const BlockRead block = read_of_block(data);
    const __m128i read = _mm_or_si128(_mm_and_si128(block.as_letters, block.lowered),
                                      _mm_andnot_si128(block.as_letters, _mm_set1_epi8(' ')));
    const unsigned in_block = (1u << count) - 1;
    const unsigned letter_places = static_cast<unsigned>(_mm_movemask_epi8(block.as_letters)) & in_block;
    const unsigned gap_places = ~letter_places & in_block;
    unsigned gap_openings = gap_places & ~(gap_places << 1);
    if (words[written - 1] == ' ') gap_openings &= ~1u;
    const unsigned kept = letter_places | gap_openings;
    const __m128i low =
        _mm_shuffle_epi8(read, _mm_loadu_si128(reinterpret_cast<const __m128i*>(kPackEight[kept & 0xff].data())));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(words + written), low);
    written += static_cast<std::size_t>(std::popcount(kept & 0xff));
    const __m128i high = _mm_shuffle_epi8(
        _mm_srli_si128(read, 8), _mm_loadu_si128(reinterpret_cast<const __m128i*>(kPackEight[kept >> 8].data())));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(words + written), high);
    written += static_cast<std::size_t>(std::popcount(kept >> 8));
}

// Reads the text's blocks from `at` on with read_block_packed, up to the
// first escape or backslash or the last whole block; where it stopped.
__attribute__((target("avx2"))) std::size_t read_blocks_packed(std::string_view text, std::size_t at, char* words,
                                                               std::size_t& written) {
    std::size_t out = written;
    while (at + kBlock <= text.size()) {
        const std::size_t plain = plain_bytes_of_block(text.data() + at);
        read_block_packed(text.data() + at, plain, words, out);
        at += plain;
        if (plain < kBlock) break;
    }
    written = out;
    return at;
}
#endif

#endif

}  // namespace

std::string reading_words(std::string_view text) {
    // Each byte as the words read it: itself lower-cased, or 0 for a gap.
    static constexpr auto kRead = [] {
        std::array<char, 256> read{};
        for (int byte = 0; byte < 256; ++byte) {
            const char c = static_cast<char>(byte);
            if (is_ascii_letter(c) || byte >= 0x80) read[static_cast<std::size_t>(byte)] = to_ascii_lower(c);
        }
        return read;
    }();
    // At most one byte is written per byte read, past the leading blank; a
    // block's copy may run sixteen bytes past what it writes.
    std::string words(text.size() + 2 + 16, ' ');
    std::size_t written = 1;
#if defined(__SSE2__) && defined(ZANTIBREL_WIDE_BYTE_STEPS)
    const bool packs = processor_takes_wide_byte_steps();
#elif defined(__SSE2__)
    constexpr bool packs = false;
#endif
    for (std::size_t at = 0; at < text.size();) {
#if defined(__SSE2__)
#if defined(ZANTIBREL_WIDE_BYTE_STEPS)
        if (packs) at = read_blocks_packed(text, at, words.data(), written);
        if (at == text.size()) break;
#endif
        if (!packs && at + kBlock <= text.size()) {
            const std::size_t plain = plain_bytes_of_block(text.data() + at);
            read_block(text.data() + at, plain, words, written);
            at += plain;
            if (plain == kBlock) continue;
        }
#endif
        const char byte = text[at];
        const char read = kRead[static_cast<unsigned char>(byte)];
        if (read != 0) {
            words[written++] = read;
            ++at;
            continue;
        }
        append_gap(words, written);
        if (byte == kEscape) {
            at = after_escape(text, at);
        } else {
            at = byte == '\\' ? after_quoted_escape(text, at) : at + 1;
        }
    }
    append_gap(words, written);
    words.resize(written);
    return words;
}

}  // namespace zantibrel

// Whether a text names trouble: the marks of the one table, found through three rare bytes of each.
#include "base/utils/error_words.hpp"

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "base/utils/ascii_classes.hpp"
#include "base/utils/text_search.hpp"
#include "base/utils/wide_byte_steps.hpp"
#include "base/utils/zero_tallies.hpp"

namespace zantibrel {

namespace {

// How a mark must stand among the bytes around it.
enum class Standing : unsigned char {
    // Inside a longer word too ("failed", "RuntimeError").
    Anywhere,
    // With no letter right before it ("skilled" holds no "killed").
    OpeningAWord,
    // As a word of its own, not part of a longer one or of a name in code:
    // "invalidate" and "undefined_total" are other words.
    AsAWord,
    // Opening a word, with a status other than 0 after it.
    BeforeAFailingStatus,
    // Upper case, right after a line feed (the line feed is the mark's first
    // byte, not part of what is found).
    OpeningALine,
};

// A mark of trouble, in lower case, and where in it stand three bytes that
// are rare in other text: the text is compared with the mark only where
// they stand, so the search passes over text a block at a time instead of
// stopping at every "e" or "t". Marks whose bytes fall in one bucket share
// its bit in the block search: the anchors and buckets were chosen on build
// logs, tools' samples and documentation so that, bytes of a bucket's
// anchors meeting across them too, about one byte in 250 opens a candidate.
struct TroubleMark {
    std::string_view text;
    std::size_t anchor_at;
    unsigned bucket;
    Standing standing;
};

constexpr std::size_t kAnchorSize = 3;
constexpr std::size_t kBuckets = 8;

constexpr std::array<TroubleMark, 32> kMarks = {{
    {"error", 0, 0, Standing::Anywhere},                   // "err"
    {"err!", 0, 0, Standing::Anywhere},                    // "err"
    {"aborted", 1, 0, Standing::OpeningAWord},             // "bor"
    {"forbidden", 1, 0, Standing::OpeningAWord},           // "orb"
    {"exception", 1, 1, Standing::Anywhere},               // "xce"
    {"\ne: ", 0, 1, Standing::OpeningALine},               // "\ne:"
    {"\ne  ", 0, 1, Standing::OpeningALine},               // "\ne "
    {"unauthorized", 0, 1, Standing::OpeningAWord},        // "una"
    {"traceback", 3, 2, Standing::Anywhere},               // "ceb"
    {"core dumped", 7, 2, Standing::OpeningAWord},         // "mpe"
    {"timed out", 2, 2, Standing::OpeningAWord},           // "med"
    {"non-zero", 3, 2, Standing::OpeningAWord},            // "-ze"
    {"fail", 0, 3, Standing::Anywhere},                    // "fai"
    {"fatal", 0, 3, Standing::Anywhere},                   // "fat"
    {"cannot", 2, 3, Standing::OpeningAWord},              // "nno"
    {"can't", 2, 3, Standing::OpeningAWord},               // "n't"
    {"couldn't", 5, 3, Standing::OpeningAWord},            // "n't"
    {"unable to", 1, 3, Standing::OpeningAWord},           // "nab"
    {"panic", 2, 4, Standing::Anywhere},                   // "nic"
    {"invalid", 1, 4, Standing::AsAWord},                  // "nva"
    {"could not", 2, 5, Standing::OpeningAWord},           // "uld"
    {"no such file", 4, 5, Standing::OpeningAWord},        // "uch"
    {"not defined", 6, 5, Standing::OpeningAWord},         // "fin"
    {"segmentation fault", 1, 5, Standing::OpeningAWord},  // "egm"
    {"exit", 0, 6, Standing::BeforeAFailingStatus},        // "exi"
    {"not found", 4, 6, Standing::OpeningAWord},           // "fou"
    {"undefined", 4, 6, Standing::AsAWord},                // "fin"
    {"denied", 2, 7, Standing::Anywhere},                  // "nie"
    {"refused", 1, 7, Standing::Anywhere},                 // "efu"
    {"killed", 0, 7, Standing::AsAWord},                   // "kil"
    {"conflict", 2, 7, Standing::OpeningAWord},            // "nfl"
    {"rejected", 1, 7, Standing::OpeningAWord},            // "eje"
}};

// A byte as the block search reads it: with the case bit set, which folds
// exactly a letter's two cases onto one (and a line feed onto '*').
constexpr char folded(char byte) { return static_cast<char>(byte | 0x20); }

constexpr bool every_mark_holds_its_anchor() {
    for (const TroubleMark& mark : kMarks) {
        if (mark.anchor_at + kAnchorSize > mark.text.size() || mark.bucket >= kBuckets) return false;
    }
    return true;
}
static_assert(every_mark_holds_its_anchor());

// Where a process's status written after "exit" ends: "ed", then words of
// "code", "status", "with" or "exit" and the blanks, colons, quotes or '='
// between them, then a number other than 0; npos where none is written.
std::size_t failing_status_end(std::string_view text, std::size_t at) {
    static constexpr std::array<std::string_view, 4> kStatusWords = {"code", "status", "with", "exit"};
    if (starts_with_ignoring_ascii_case(text.substr(at), "ed")) at += 2;
    bool named = false;
    for (;;) {
        while (at < text.size() &&
               (text[at] == ' ' || text[at] == ':' || text[at] == '\'' || text[at] == '"' || text[at] == '=')) {
            ++at;
        }
        bool word = false;
        for (const std::string_view status_word : kStatusWords) {
            if (starts_with_ignoring_ascii_case(text.substr(at), status_word)) {
                at += status_word.size();
                word = true;
                break;
            }
        }
        if (!word) break;
        named = true;
    }
    if (!named) return std::string_view::npos;
    if (at < text.size() && text[at] == '-') ++at;
    bool nonzero = false;
    const std::size_t digits = at;
    for (; at < text.size() && is_ascii_digit(text[at]); ++at) nonzero = nonzero || text[at] != '0';
    return at > digits && nonzero ? at : std::string_view::npos;
}

bool opens_a_word(std::string_view text, std::size_t start) { return start == 0 || !is_ascii_letter(text[start - 1]); }

// Where the mark that starts at `start` ends in the text, or npos where it
// does not stand there.
std::size_t mark_end(std::string_view text, std::size_t start, const TroubleMark& mark) {
    if (!starts_with_ignoring_ascii_case(text.substr(start), mark.text)) return std::string_view::npos;
    const std::size_t end = start + mark.text.size();
    switch (mark.standing) {
        case Standing::Anywhere:
            return end;
        case Standing::OpeningAWord:
            return opens_a_word(text, start) ? end : std::string_view::npos;
        case Standing::AsAWord:
            return (start == 0 || !is_ascii_word_char(text[start - 1])) &&
                           (end == text.size() || !is_ascii_word_char(text[end]))
                       ? end
                       : std::string_view::npos;
        case Standing::BeforeAFailingStatus:
            return opens_a_word(text, start) ? failing_status_end(text, end) : std::string_view::npos;
        case Standing::OpeningALine:
            return text[start + 1] == 'E' ? end : std::string_view::npos;
    }
    return std::string_view::npos;
}

// Where what a reader finds of the mark starts: past a line's feed.
std::size_t found_at(std::size_t start, const TroubleMark& mark) {
    return mark.standing == Standing::OpeningALine ? start + 1 : start;
}

// Whether the text opens with a line mark: its start stands for a line's.
bool opens_with_a_line_mark(std::string_view text) { return text.starts_with("E: ") || text.starts_with("E  "); }

// The marks of each bucket, by their place in the table.
struct BucketMarks {
    std::array<std::uint8_t, kMarks.size()> marks{};
    std::size_t count = 0;
};

constexpr std::array<BucketMarks, kBuckets> kMarksByBucket = [] {
    std::array<BucketMarks, kBuckets> by_bucket{};
    for (std::size_t i = 0; i < kMarks.size(); ++i) {
        BucketMarks& bucket = by_bucket[kMarks[i].bucket];
        bucket.marks[bucket.count++] = static_cast<std::uint8_t>(i);
    }
    return by_bucket;
}();

// Whether the mark's anchor stands at `at` (at + kAnchorSize <= size).
bool anchor_stands_at(std::string_view text, std::size_t at, const TroubleMark& mark) {
    for (std::size_t place = 0; place < kAnchorSize; ++place) {
        if (folded(text[at + place]) != folded(mark.text[mark.anchor_at + place])) return false;
    }
    return true;
}

// Where the leftmost mark of the buckets `buckets` (a bit each) whose anchor
// stands at `at` is found, or npos. A mark that opens a word never follows
// a letter, so one starts inside another only after a blank of it ("not
// found" in "could not found"), past that one's anchor: the first mark
// found in the order of anchors is the text's leftmost.
std::size_t mark_at(std::string_view text, std::size_t at, unsigned buckets) {
    std::size_t found = std::string_view::npos;
    if (at + kAnchorSize > text.size()) return found;
    for (; buckets != 0; buckets &= buckets - 1) {
        const BucketMarks& bucket = kMarksByBucket[static_cast<std::size_t>(std::countr_zero(buckets))];
        for (std::size_t i = 0; i < bucket.count; ++i) {
            const TroubleMark& mark = kMarks[bucket.marks[i]];
            if (at < mark.anchor_at || !anchor_stands_at(text, at, mark)) continue;
            const std::size_t start = at - mark.anchor_at;
            if (found_at(start, mark) < found && mark_end(text, start, mark) != std::string_view::npos) {
                found = found_at(start, mark);
            }
        }
    }
    return found;
}

constexpr unsigned kEveryBucket = (1u << kBuckets) - 1;

#if defined(__SSE2__)
// One bit per byte of the sixteen at `data` where an anchor begins, in any
// ASCII case, the two bytes after them read too; `buckets` takes each
// byte's buckets.
unsigned anchor_starts(const char* data, std::uint8_t* buckets) {
    const __m128i case_bit = _mm_set1_epi8(0x20);
    __m128i places[kAnchorSize];  // a plain array: a template argument would drop the vector type's attributes
    for (std::size_t place = 0; place < kAnchorSize; ++place) {
        places[place] = _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(data + place)), case_bit);
    }
    __m128i hits = _mm_setzero_si128();
    for (const TroubleMark& mark : kMarks) {
        __m128i all = _mm_set1_epi8(static_cast<char>(1u << mark.bucket));
        for (std::size_t place = 0; place < kAnchorSize; ++place) {
            const char byte = folded(mark.text[mark.anchor_at + place]);
            all = _mm_and_si128(all, _mm_cmpeq_epi8(places[place], _mm_set1_epi8(byte)));
        }
        hits = _mm_or_si128(hits, all);
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(buckets), hits);
    return static_cast<unsigned>(~static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(hits, _mm_setzero_si128()))) &
                                 0xFFFFu);
}
#endif

#if defined(ZANTIBREL_WIDE_BYTE_STEPS)
// The anchors' bytes at one place as tables by halves: entry `h` of a table
// holds bit `b` where a byte at that place of an anchor of bucket `b` has
// `h` as its low (or high) four bits, each table written twice, once for
// each half of a wide step. A byte's two entries share bit `b` where it may
// be that byte of an anchor of the bucket, so one shuffle per table tells
// all the buckets at once.
struct AnchorHalves {
    alignas(32) std::array<char, 32> low{};
    alignas(32) std::array<char, 32> high{};
};

constexpr AnchorHalves anchor_halves(std::size_t place) {
    static_assert(kBuckets <= 8);
    AnchorHalves halves;
    for (const TroubleMark& mark : kMarks) {
        const auto byte = static_cast<unsigned char>(folded(mark.text[mark.anchor_at + place]));
        const auto bit = static_cast<char>(1u << mark.bucket);
        for (const std::size_t half : {std::size_t{0}, std::size_t{16}}) {
            halves.low[half + (byte & 0x0Fu)] = static_cast<char>(halves.low[half + (byte & 0x0Fu)] | bit);
            halves.high[half + (byte >> 4)] = static_cast<char>(halves.high[half + (byte >> 4)] | bit);
        }
    }
    return halves;
}

constexpr std::array<AnchorHalves, kAnchorSize> kHalves = {anchor_halves(0), anchor_halves(1), anchor_halves(2)};

// The bits of the buckets whose byte at the halves' place each byte may be.
__attribute__((target("avx2"))) __m256i buckets_of(__m256i bytes, const AnchorHalves& halves) {
    const __m256i four_bits = _mm256_set1_epi8(0x0F);
    const __m256i low = _mm256_shuffle_epi8(_mm256_load_si256(reinterpret_cast<const __m256i*>(halves.low.data())),
                                            _mm256_and_si256(bytes, four_bits));
    const __m256i high = _mm256_shuffle_epi8(_mm256_load_si256(reinterpret_cast<const __m256i*>(halves.high.data())),
                                             _mm256_and_si256(_mm256_srli_epi16(bytes, 4), four_bits));
    return _mm256_and_si256(low, high);
}

// The same for the thirty-two bytes at `data`, the two after them read too.
__attribute__((target("avx2"))) unsigned wide_anchor_starts(const char* data, std::uint8_t* buckets) {
    const __m256i case_bit = _mm256_set1_epi8(0x20);
    __m256i shared = _mm256_set1_epi8(-1);
    for (std::size_t place = 0; place < kAnchorSize; ++place) {
        const __m256i bytes =
            _mm256_or_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(data + place)), case_bit);
        shared = _mm256_and_si256(shared, buckets_of(bytes, kHalves[place]));
    }
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(buckets), shared);
    return ~static_cast<unsigned>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(shared, _mm256_setzero_si256())));
}
#endif

// The leftmost mark of a text of at least `Width` + two bytes, read a block
// of `Width` bytes at a time: `starts` gives a block's anchor starts, one
// bit per byte, and each byte's buckets, reading the two bytes after the
// block too.
template <std::size_t Width, typename Starts>
std::size_t find_by_blocks(std::string_view text, Starts&& starts) {
    static_assert(Width <= 32);
    constexpr std::size_t kRead = Width + kAnchorSize - 1;
    alignas(32) std::array<std::uint8_t, Width> buckets;
    // Where a mark stands first at an anchor start `mask` marks in the block
    // at `block`, or npos. The blocks' tests stay in this body, so that a
    // caller written for wider steps makes them in place.
    const auto mark_in_block = [&](std::size_t block, unsigned mask) {
        for (; mask != 0; mask &= mask - 1) {
            const auto at = static_cast<std::size_t>(std::countr_zero(mask));
            const std::size_t found = mark_at(text, block + at, buckets[at]);
            if (found != std::string_view::npos) return found;
        }
        return std::string_view::npos;
    };
    std::size_t pos = 0;
    for (; pos + kRead <= text.size(); pos += Width) {
        const std::size_t found = mark_in_block(pos, starts(text.data() + pos, buckets.data()));
        if (found != std::string_view::npos) return found;
    }
    if (pos + kAnchorSize > text.size()) return std::string_view::npos;
    // The last anchor starts, in a block that ends with the text.
    const std::size_t last = text.size() - kRead;
    return mark_in_block(last, starts(text.data() + last, buckets.data()) & (~0u << (pos - last)));
}

#if defined(ZANTIBREL_WIDE_BYTE_STEPS)
// The search by blocks of thirty-two, written for AVX2 as a whole: each
// block's test is made in place, not called a block at a time.
__attribute__((target("avx2"), flatten)) std::size_t find_by_wide_blocks(std::string_view text) {
    return find_by_blocks<32>(text, wide_anchor_starts);
}
#endif

std::size_t find_anchored(std::string_view text) {
#if defined(ZANTIBREL_WIDE_BYTE_STEPS)
    if (text.size() >= 32 + kAnchorSize - 1 && processor_takes_wide_byte_steps()) return find_by_wide_blocks(text);
#endif
#if defined(__SSE2__)
    if (text.size() >= 16 + kAnchorSize - 1) return find_by_blocks<16>(text, anchor_starts);
#endif
    for (std::size_t pos = 0; pos + kAnchorSize <= text.size(); ++pos) {
        if (const std::size_t found = mark_at(text, pos, kEveryBucket); found != std::string_view::npos) return found;
    }
    return std::string_view::npos;
}

}  // namespace

std::size_t find_error_word(std::string_view text) { return opens_with_a_line_mark(text) ? 0 : find_anchored(text); }

std::size_t error_word_end(std::string_view text, std::size_t at) {
    if (at == 0 && opens_with_a_line_mark(text)) return 1;
    for (const TroubleMark& mark : kMarks) {
        const bool after_line_feed = mark.standing == Standing::OpeningALine;
        if (after_line_feed && at == 0) continue;
        const std::size_t end = mark_end(text, after_line_feed ? at - 1 : at, mark);
        if (end != std::string_view::npos) return after_line_feed ? at + 1 : end;
    }
    return at;
}

bool holds_error_word(std::string_view text) { return find_error_word(text) != std::string_view::npos; }

bool states_failing_exit_status(std::string_view text) {
    constexpr std::string_view kExit = "exit";
    for (std::size_t at = find_first_byte_of(text, "eE"); at != std::string_view::npos;
         at = find_first_byte_of(text, "eE", at + 1)) {
        if (starts_with_ignoring_ascii_case(text.substr(at), kExit) && opens_a_word(text, at) &&
            failing_status_end(text, at + kExit.size()) != std::string_view::npos) {
            return true;
        }
    }
    return false;
}

bool names_trouble(std::string_view line) { return holds_error_word(line) && error_word_names_trouble(line); }

namespace {

// Whether a byte right before a word joins it to a name: a path's
// separator, an identifier's underscore or digit, a flag's or a package's
// hyphen ("src/error.c", "test_failed", "-Wno-error").
bool joins_a_name_before(char byte) {
    return is_ascii_digit(byte) || byte == '_' || byte == '/' || byte == '\\' || byte == '-';
}

// Whether the bytes from `end`, right after a word, join it to a name: the
// same bytes, or a dot or a hyphen with a letter or digit after it, a file's
// extension or a package's next part ("error.log", "error-chain").
bool joins_a_name_after(std::string_view text, std::size_t end) {
    if (end == text.size()) return false;
    const char byte = text[end];
    if (is_ascii_digit(byte) || byte == '_' || byte == '/' || byte == '\\') return true;
    return (byte == '.' || byte == '-') && end + 1 < text.size() &&
           (is_ascii_letter(text[end + 1]) || is_ascii_digit(text[end + 1]));
}

// Whether the error word found at `at` is a part of a name rather than a
// word of a message: of a file, a flag, an identifier or a package
// ("error_utils.c", "-Wno-error=unused", "ErrorHandler", "error-chain").
// Its word's letters are read on both sides, a CamelCase part opening
// after the mark ("ErrorHandler") making it an identifier; a qualified
// name's dot before it ("java.lang.Error") does not: such a name is what
// reports the error.
bool stands_in_a_name(std::string_view text, std::size_t at) {
    std::size_t begin = at;
    while (begin > 0 && is_ascii_letter(text[begin - 1])) --begin;
    if (begin > 0 && joins_a_name_before(text[begin - 1])) return true;
    std::size_t end = error_word_end(text, at);
    for (; end < text.size() && is_ascii_letter(text[end]); ++end) {
        if (is_ascii_upper(text[end]) && is_ascii_lower(text[end - 1])) return true;
    }
    return joins_a_name_after(text, end);
}

// Whether an error word of the text stands as a word of a message: it opens
// a word or a CamelCase part, outside every name. Each mark found is read
// where it stands, and a search past one inside another word or a name
// goes on after its first byte.
bool holds_error_word_as_a_word(std::string_view text) {
    if (opens_with_a_line_mark(text)) return true;
    for (std::size_t from = 0; from < text.size();) {
        const std::size_t found = find_anchored(text.substr(from));
        if (found == std::string_view::npos) return false;
        if (opens_a_word_or_name_part(text, from + found) && !stands_in_a_name(text, from + found)) return true;
        from += found + 1;
    }
    return false;
}

}  // namespace

bool opens_a_word_or_name_part(std::string_view text, std::size_t at) {
    if (opens_a_word(text, at)) return true;
    if (!is_ascii_upper(text[at])) return false;
    const char before = text[at - 1];
    return is_ascii_lower(before) || (is_ascii_upper(before) && at + 1 < text.size() && is_ascii_lower(text[at + 1]));
}

bool says_trouble_in_words(std::string_view line) {
    return holds_error_word_as_a_word(line) &&
           (!holds_zero_tally(line) || holds_error_word_as_a_word(without_zero_tallies(line)));
}

bool error_word_names_trouble(std::string_view line) {
    return !holds_zero_tally(line) || holds_error_word(without_zero_tallies(line));
}

}  // namespace zantibrel

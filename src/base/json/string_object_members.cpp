// Counting a JSON object's members from its quotes, sixteen bytes at a time.

#include "base/json/string_object_members.hpp"

#include <bit>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zantibrel {

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Where the count stands: the quotes seen (an odd count leaves it inside a
// string), and whether the byte before was a backslash that escapes the next.
struct QuoteCount {
    std::size_t quotes = 0;
    bool escaping = false;

    // Takes one byte; true where it is the closing brace outside a string.
    bool closes_at(char c) {
        const bool in_string = quotes % 2 == 1;
        if (escaping) {
            escaping = false;
        } else if (c == '"') {
            ++quotes;
        } else if (in_string) {
            escaping = c == '\\';
        } else if (c == '}') {
            return true;
        }
        return false;
    }
};

#if defined(__SSE2__)
constexpr std::size_t kBlock = 16;

// Takes the bytes of a block that may change the count (one bit each in
// `stops`: its quotes, backslashes and braces) in order, passing over the
// others: a byte between them changes nothing but to be the one a backslash
// escapes. True where one is the closing brace outside a string.
bool closes_at_stops(const char* block, unsigned stops, QuoteCount& count) {
    int previous = -1;  // the place of the last byte taken, -1 before the block
    for (; stops != 0; stops &= stops - 1) {
        const int place = std::countr_zero(stops);
        // An escaping backslash that the next byte does not follow has
        // escaped a byte passed over.
        if (count.escaping && place != previous + 1) count.escaping = false;
        if (count.closes_at(block[place])) return true;
        previous = place;
    }
    if (count.escaping && previous != static_cast<int>(kBlock) - 1) count.escaping = false;
    return false;
}

// The quotes of up to 255 blocks, summed per byte lane and added up at once.
class QuoteTally {
public:
    // Adds a block's quotes, given as its compare mask (0xff where a quote
    // stands); into `count` when the lanes are about to overflow.
    void add(__m128i quote_mask, QuoteCount& count) {
        sums_ = _mm_sub_epi8(sums_, quote_mask);
        if (++blocks_ == 255) move_into(count);
    }

    void move_into(QuoteCount& count) {
        const __m128i halves = _mm_sad_epu8(sums_, _mm_setzero_si128());
        count.quotes += static_cast<std::size_t>(_mm_cvtsi128_si64(halves)) +
                        static_cast<std::size_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(halves, halves)));
        sums_ = _mm_setzero_si128();
        blocks_ = 0;
    }

private:
    __m128i sums_ = _mm_setzero_si128();
    int blocks_ = 0;
};
#endif

}  // namespace

std::size_t string_object_members(std::string_view text, std::size_t pos) {
    while (pos < text.size() && is_blank(text[pos])) ++pos;
    if (pos >= text.size() || text[pos] != '{') return 0;
    QuoteCount count;
    ++pos;
#if defined(__SSE2__)
    // A block without a backslash or a brace, not escaped at its start, only
    // adds its quotes; any other is taken a byte at a time.
    QuoteTally tally;
    for (; pos + kBlock <= text.size(); pos += kBlock) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + pos));
        const __m128i stops =
            _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('\\')), _mm_cmpeq_epi8(bytes, _mm_set1_epi8('}')));
        const __m128i quotes = _mm_cmpeq_epi8(bytes, _mm_set1_epi8('"'));
        if (!count.escaping && _mm_movemask_epi8(stops) == 0) {
            tally.add(quotes, count);
            continue;
        }
        tally.move_into(count);
        const auto all_stops = static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(stops, quotes)));
        if (closes_at_stops(text.data() + pos, all_stops, count)) return count.quotes / 4;
    }
    tally.move_into(count);
#endif
    for (; pos < text.size(); ++pos) {
        if (count.closes_at(text[pos])) return count.quotes / 4;
    }
    return 0;
}

}  // namespace zantibrel

#include "core/text_slicer/stack_frame_words.hpp"

#include <bit>
#include <string>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/text_slicer/fixed_patterns.hpp"
#include "base/utils/ascii_classes.hpp"

namespace zantibrel {

namespace {

bool is_frame_word_byte(char c) {
    return is_ascii_word_char(c) || c == ':' || c == '(' || c == ')' || c == '[' || c == ']' || c == '<' || c == '>';
}

// A match needs only its head: the location after the word is optional.
// The blanks take their whole run, as no blank is a frame-word byte, so
// the byte after the run decides.
bool ascii_frame_words_at(std::string_view text, std::size_t word_end) {
    std::size_t pos = word_end;
    while (pos < text.size() && is_ascii_space(text[pos])) ++pos;
    return pos > word_end && pos < text.size() && is_frame_word_byte(text[pos]);
}

bool is_at_or_in_lead(std::string_view text, std::size_t pos) {
    return (text[pos] == 'a' && text[pos + 1] == 't') || (text[pos] == 'i' && text[pos + 1] == 'n');
}

#if defined(__SSE2__)
__m128i equal_to(__m128i block, char c) { return _mm_cmpeq_epi8(block, _mm_set1_epi8(c)); }
#endif

// Hands `visit` every place where "at" or "in" begins, in text order, until
// it answers true; whether one did. Sixteen places a step where it can, each
// step reading its sixteen bytes and the sixteen after them, so a pair that
// runs past a step's last place is seen whole: a byte-by-byte walk, or a
// search per word that stops at every 'a' and 'i', costs several times more.
template <class Visit>
bool any_at_or_in_lead(std::string_view text, Visit&& visit) {
    std::size_t pos = 0;
#if defined(__SSE2__)
    for (; pos + 17 <= text.size(); pos += 16) {
        const char* at = text.data() + pos;
        const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
        const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 1));
        const __m128i at_lead = _mm_and_si128(equal_to(here, 'a'), equal_to(next, 't'));
        const __m128i in_lead = _mm_and_si128(equal_to(here, 'i'), equal_to(next, 'n'));
        for (auto leads = static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(at_lead, in_lead))); leads != 0;
             leads &= leads - 1) {
            if (visit(pos + static_cast<std::size_t>(std::countr_zero(leads)))) return true;
        }
    }
#endif
    for (; pos + 1 < text.size(); ++pos) {
        if (is_at_or_in_lead(text, pos) && visit(pos)) return true;
    }
    return false;
}

}  // namespace

bool holds_at_or_in_word(std::string_view text) {
    return any_at_or_in_lead(text, [&](std::size_t pos) { return pos + 2 < text.size() && text[pos + 2] == ' '; });
}

const Regex& stack_frame_regex() {
    static const Regex regex = [] {
        const std::string space(re::kSpace);
        return compile_fixed_regex(
            "(?:at|in)" + space + "+[" + std::string(re::kWordChars) + ":\\(\\)\\[\\]<>]+(?:" + space + "+\\(.*\\))?",
            "E_TEXT_SLICER_REGEX_STACK_TRACE_COMPILE");
    }();
    return regex;
}

bool holds_stack_frame_words(std::string_view text) {
    if (!is_ascii_text(text)) return stack_frame_regex().is_match(text);
    return any_at_or_in_lead(text, [&](std::size_t pos) { return ascii_frame_words_at(text, pos + 2); });
}

}  // namespace zantibrel

#include "core/text_slicer/stack_frame_words.hpp"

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

bool at_or_in_word_at(std::string_view text, std::size_t pos) {
    if (pos + 3 > text.size() || text[pos + 2] != ' ') return false;
    return (text[pos] == 'a' && text[pos + 1] == 't') || (text[pos] == 'i' && text[pos + 1] == 'n');
}

#if defined(__SSE2__)
__m128i equal_to(__m128i block, char c) { return _mm_cmpeq_epi8(block, _mm_set1_epi8(c)); }

// Sixteen starting places a step, each step reading the sixteen bytes at
// its places and the sixteen after each of the next two, so that a word
// running past a step's last place is seen whole. Returns the place where
// the word was found, or where the steps stopped without it.
std::size_t scan_at_or_in_blocks(std::string_view text, bool& found) {
    std::size_t pos = 0;
    for (; pos + 18 <= text.size(); pos += 16) {
        const char* at = text.data() + pos;
        const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
        const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 1));
        const __m128i after = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 2));
        const __m128i at_lead = _mm_and_si128(equal_to(here, 'a'), equal_to(next, 't'));
        const __m128i in_lead = _mm_and_si128(equal_to(here, 'i'), equal_to(next, 'n'));
        if (_mm_movemask_epi8(_mm_and_si128(_mm_or_si128(at_lead, in_lead), equal_to(after, ' '))) != 0) {
            found = true;
            return pos;
        }
    }
    return pos;
}
#else
std::size_t scan_at_or_in_blocks(std::string_view, bool&) { return 0; }
#endif

}  // namespace

bool holds_at_or_in_word(std::string_view text) {
    bool found = false;
    for (std::size_t pos = scan_at_or_in_blocks(text, found); !found && pos < text.size(); ++pos) {
        found = at_or_in_word_at(text, pos);
    }
    return found;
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
    for (std::size_t pos = 0; pos + 1 < text.size(); ++pos) {
        const bool lead = (text[pos] == 'a' && text[pos + 1] == 't') || (text[pos] == 'i' && text[pos + 1] == 'n');
        if (lead && ascii_frame_words_at(text, pos + 2)) return true;
    }
    return false;
}

}  // namespace zantibrel

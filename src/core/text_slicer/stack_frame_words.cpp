#include "core/text_slicer/stack_frame_words.hpp"

#include <string>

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

}  // namespace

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

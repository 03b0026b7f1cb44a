// Finding "at" or "in" stack-frame words, by a hand-written scan before the pattern.

#include "core/text_slicer/stack_frame_words.hpp"

#include <array>
#include <string>
#include <string_view>

#include "core/text_slicer/fixed_patterns.hpp"
#include "base/utils/ascii_classes.hpp"
#include "base/utils/byte_search.hpp"
#include "base/utils/class_free_text.hpp"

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
    pos = ascii_spaces_end(text, pos);
    return pos > word_end && pos < text.size() && is_frame_word_byte(text[pos]);
}

// The two words a frame line's "at " or "in " begins with.
constexpr std::array<std::string_view, 2> kAtOrIn = {"at", "in"};

}  // namespace

bool holds_at_or_in_word(std::string_view text) {
    return any_pair_opening(text, kAtOrIn,
                            [&](std::size_t pos) { return pos + 2 < text.size() && text[pos + 2] == ' '; });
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
    // A class-free character (a typographic quote, a dash, an arrow) is
    // neither a blank nor a frame-word byte, as a byte past ASCII is not for
    // the hand reader.
    if (!is_class_free_text(text)) return stack_frame_regex().is_match(text);
    return any_pair_opening(text, kAtOrIn, [&](std::size_t pos) { return ascii_frame_words_at(text, pos + 2); });
}

}  // namespace zantibrel

// Whether a pattern of word-byte runs finds a whole-word match, by a hand-written scan.
#pragma once

#include <cstddef>
#include <string_view>

#include "base/utils/ascii_classes.hpp"
#include "base/utils/regex.hpp"
#include "base/utils/text_search.hpp"

namespace zantibrel {

// Whether `pattern()` finds a whole-word match in the text, for a pattern
// that matches exactly the runs of `min_length` to `max_length` bytes
// satisfying `in_run`, where every such byte is an ASCII word byte (an id of
// hexadecimal digits). Inside a run no word boundary lies, so only a whole
// run, bounded by no word character on either side, can be such a match: a
// byte scan decides wherever the bytes beside a run are ASCII. A byte past
// ASCII beside a run may begin or end a letter of another script, and leaves
// the text to the pattern, which is asked for (and compiled) only then.
template <class Pattern, class InRun>
bool contains_whole_word_run(std::string_view text, Pattern&& pattern, std::size_t min_length, std::size_t max_length,
                             InRun in_run) {
    bool found = false;
    bool ask_pattern = false;
    for_each_byte_run(text, min_length, in_run, [&](std::size_t begin, std::size_t end) {
        if (end - begin > max_length) return true;
        const char before = begin > 0 ? text[begin - 1] : ' ';
        const char after = end < text.size() ? text[end] : ' ';
        if (is_past_ascii(before) || is_past_ascii(after)) {
            ask_pattern = true;
        } else if (!is_ascii_word_char(before) && !is_ascii_word_char(after)) {
            found = true;
        }
        return !found;
    });
    return found || (ask_pattern && pattern().contains_whole_word(text));
}

}  // namespace zantibrel

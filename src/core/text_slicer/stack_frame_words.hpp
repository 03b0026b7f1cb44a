// Stack-frame words: "at" or "in" and a frame-like word, their pattern and quick tests.
#pragma once

#include <string_view>

#include "base/utils/regex.hpp"

namespace zantibrel {

// "at" or "in", blanks, then a frame-like word (word characters and
// : ( ) [ ] < >), and maybe a parenthesised location.
const Regex& stack_frame_regex();

// Whether `stack_frame_regex` matches anywhere in the text: read by hand
// where the text is ASCII or class-free (the common case; class_free_text.hpp),
// by the pattern elsewhere.
bool holds_stack_frame_words(std::string_view text);

// Whether "at " or "in " occurs in the text: the byte test before the
// frame words are looked for, made in one pass, where a search for each
// word would stop at every 'a' or 'i'.
bool holds_at_or_in_word(std::string_view text);

}  // namespace zantibrel

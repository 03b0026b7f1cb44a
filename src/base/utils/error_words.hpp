// Whether a text holds an error word: error, fail, fatal, panic, exception, traceback, denied, refused, ….
#pragma once

#include <cstddef>
#include <string_view>

namespace zantibrel {

// Whether the text holds one of the words by which a reader finds what went
// wrong: error, fail, fatal, panic, exception, traceback, denied or refused,
// in any ASCII case and as part of a longer word too ("failed", "ERRORS").
// Text holding one is kept where a compaction would drop it.
bool holds_error_word(std::string_view text);
// Where such a word starts, or npos where the text holds none: the first
// found, in the order of each word's rarest pair of letters, so of two words
// a few bytes apart the later may be the one found.
std::size_t find_error_word(std::string_view text);
// Whether a line names trouble: it holds an error word outside its tallies
// of no failures ("Tests run: 5, Failures: 0" names none).
bool names_trouble(std::string_view line);
// The same for a line known to hold an error word: whether one stands
// outside its tallies of no failures.
bool error_word_names_trouble(std::string_view line);

}  // namespace zantibrel

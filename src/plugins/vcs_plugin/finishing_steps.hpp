#pragma once

#include <string>
#include <string_view>

namespace zantibrel {

// The words of a text, ASCII-lower-cased and joined by single blanks.
std::string normalize_words(std::string_view text);

// Whether two texts hold the same words, ignoring ASCII case and spacing.
bool same_words_ignoring_case(std::string_view a, std::string_view b);

// The result with the input's echoed version-control command line in front,
// unless the result already begins with that command (same words, or the
// same first two words).
std::string keep_echoed_command_line(std::string_view input, std::string result);

// The result ending with one line feed when the input does, and with no line
// feed (nor the carriage return before it) when the input does not.
std::string match_trailing_newline(std::string_view input, std::string result);

}  // namespace zantibrel

#pragma once

#include <cstddef>
#include <string_view>

namespace zantibrel {

// The byte length of the Unicode White_Space character that starts at pos,
// or 0 when the character there is not white space.
std::size_t unicode_space_length(std::string_view text, std::size_t pos);

// The byte length of the Unicode White_Space character that ends at end,
// or 0.
std::size_t unicode_space_length_before(std::string_view text, std::size_t end);

// The text without its leading Unicode white space.
std::string_view trim_start_unicode_space(std::string_view text);
// The text without its trailing Unicode white space.
std::string_view trim_end_unicode_space(std::string_view text);
// The text without Unicode white space at either end.
std::string_view trim_unicode_space(std::string_view text);

// Nothing but Unicode white space (or nothing at all).
inline bool is_blank_text(std::string_view text) { return trim_start_unicode_space(text).empty(); }

}  // namespace zantibrel

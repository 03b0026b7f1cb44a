#pragma once

#include <cstddef>
#include <string_view>

namespace zantibrel {

// The byte length of the Unicode White_Space character that starts at pos,
// or 0 when the character there is not white space.
std::size_t unicode_space_length(std::string_view text, std::size_t pos);

// The text without its leading Unicode white space.
std::string_view trim_start_unicode_space(std::string_view text);
// The text without Unicode white space at either end.
std::string_view trim_unicode_space(std::string_view text);
// True for the empty text and for a text of Unicode white space only.
bool is_blank(std::string_view text);

}  // namespace zantibrel

#pragma once

#include <cstddef>
#include <string_view>

namespace zantibrel {

// White space in the Unicode sense (the White_Space property), over UTF-8.

// Byte length of the white-space character that starts at pos, or 0.
std::size_t white_space_length_at(std::string_view text, std::size_t pos);
// The text without white space at either end.
std::string_view trim_white_space(std::string_view text);
// True for the empty text and for a text of white space only.
bool is_blank(std::string_view text);

}  // namespace zantibrel

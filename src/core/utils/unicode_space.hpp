#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace zantibrel {

// Unicode White_Space, the meaning of "white space" throughout the system.

// Byte length of the white-space character at `pos`, or 0 when there is none.
std::size_t unicode_space_length(std::string_view text, std::size_t pos);

// The text without its leading white space.
std::string_view trim_start_unicode_space(std::string_view text);
// True for the empty text and for a text of Unicode white space only.
bool is_blank(std::string_view text);

// The byte length of the white-space character that ends at `end`, or 0.
std::size_t unicode_space_length_before(std::string_view text, std::size_t end);

// The text without its trailing white space.
std::string_view trim_end_unicode_space(std::string_view text);

// The text without white space at either end.
std::string_view trim_unicode_space(std::string_view text);

// The words of the text: the runs between white space, empty ones dropped.
std::vector<std::string_view> split_unicode_space(std::string_view text);

}  // namespace zantibrel

#pragma once

#include <cstddef>
#include <string_view>

namespace zantibrel {

// Membership in the Unicode White_Space property.
bool is_unicode_space(char32_t c);

// The code point that starts at `pos` (pos < size) and its length in bytes.
// Ill-formed bytes decode as U+FFFD, one byte at a time.
struct DecodedChar {
    char32_t code_point;
    std::size_t length;
};
DecodedChar decode_char_at(std::string_view text, std::size_t pos);

// The text without Unicode white space at either end.
std::string_view trim_unicode_space(std::string_view text);

}  // namespace zantibrel

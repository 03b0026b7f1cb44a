#pragma once

#include <cstddef>
#include <string_view>

namespace zantibrel {

// Character tests with their Unicode meaning, on UTF-8 text.

// Length in bytes of the White_Space character that starts at `pos`, or 0.
std::size_t unicode_space_length_at(std::string_view text, std::size_t pos);
// Length in bytes of the White_Space character that ends at `end`, or 0.
std::size_t unicode_space_length_before(std::string_view text, std::size_t end);

std::string_view trim_unicode_space_start(std::string_view text);
std::string_view trim_unicode_space_end(std::string_view text);
std::string_view trim_unicode_space(std::string_view text);

// Nothing but White_Space characters (or nothing at all).
inline bool is_blank_text(std::string_view text) { return trim_unicode_space_start(text).empty(); }

// Does the text begin with a letter (an alphabetic character)?
bool starts_with_alphabetic(std::string_view text);

}  // namespace zantibrel

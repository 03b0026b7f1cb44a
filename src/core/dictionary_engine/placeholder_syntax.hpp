#pragma once

#include <cstddef>
#include <string_view>

namespace zantibrel {

// A placeholder is a '$' and the longest run of identifier characters after
// it: Unicode letters, digits and marks, and '_'. So "$P12/main.c" holds
// "$P12", while "$P12abc" is a placeholder of its own.

// Byte length of the identifier character that starts at `pos`, or 0 when
// there is none (or `pos` is past the end).
std::size_t identifier_char_length(std::string_view text, std::size_t pos);

// The end of the placeholder whose '$' is at `dollar`.
std::size_t placeholder_end(std::string_view text, std::size_t dollar);

}  // namespace zantibrel

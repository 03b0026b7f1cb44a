// Where a placeholder ends: the token boundary, and searches and replaces that respect it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zantibrel {

// A placeholder ends where the text ends or where a byte follows that cannot
// continue it: anything but an ASCII letter, digit, '-' or '_'. So "$P1" is
// found in "$P1/x" and "$P1.c" but not at the start of "$P12".
bool is_token_boundary(std::string_view text, std::size_t pos);

// Whether some occurrence of the needle is followed by a token boundary.
// Occurrences are tried left to right without overlap.
bool contains_at_token_boundary(std::string_view text, std::string_view needle);

// Every occurrence of the needle that is followed by a token boundary
// replaced; the replacement is never searched again.
std::string replace_at_token_boundary(std::string_view text, std::string_view needle, std::string_view replacement);

}  // namespace zantibrel

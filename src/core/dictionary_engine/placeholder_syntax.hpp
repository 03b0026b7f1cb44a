// What a placeholder is: a '$' and the longest run of identifier characters after it.
#pragma once

#include <cstddef>
#include <string_view>

#include "base/utils/ascii_classes.hpp"

namespace zantibrel {

// A placeholder is a '$' and the longest run of identifier characters after
// it: Unicode letters, digits and marks, and '_'. So "$P12/main.c" holds
// "$P12", while "$P12abc" is a placeholder of its own.

// Byte length of the identifier character that starts at `pos`, or 0 when
// there is none (or `pos` is past the end).
std::size_t identifier_char_length(std::string_view text, std::size_t pos);

// The end of a placeholder whose identifier characters run on at `from`,
// a byte beyond ASCII.
std::size_t placeholder_end_past_ascii(std::string_view text, std::size_t from);

// The end of the placeholder whose '$' is at `dollar`. The renaming passes
// ask it for every placeholder of a result, nearly all ASCII, so those are
// read inline and only a byte beyond ASCII makes a call.
inline std::size_t placeholder_end(std::string_view text, std::size_t dollar) {
    std::size_t end = dollar + 1;
    while (end < text.size() && is_ascii_word_char(text[end])) ++end;
    return end < text.size() && is_past_ascii(text[end]) ? placeholder_end_past_ascii(text, end) : end;
}

}  // namespace zantibrel

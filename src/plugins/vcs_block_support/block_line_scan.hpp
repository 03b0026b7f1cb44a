#pragma once

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <span>
#include <string_view>

#include "core/utils/ascii_classes.hpp"
#include "core/utils/line_rules.hpp"
#include "core/utils/text_search.hpp"
#include "core/utils/unicode_space.hpp"

namespace zantibrel {

// The body scans of the block tests: each line of the text in order (a line
// feed ends a line and takes one carriage return before it along), stopping
// at the first line that qualifies.
template <class Qualifies>
bool any_line(std::string_view text, Qualifies&& qualifies) {
    for (auto cut = next_line_crlf_or_lf(text, 0); cut; cut = next_line_crlf_or_lf(text, cut->next)) {
        if (qualifies(cut->line)) return true;
    }
    return false;
}

// The same over each line without white space at its ends.
template <class Qualifies>
bool any_trimmed_line(std::string_view text, Qualifies&& qualifies) {
    return any_line(text, [&](std::string_view line) { return qualifies(trim_unicode_space(line)); });
}

// The same over each line without white space at its start.
template <class Qualifies>
bool any_start_trimmed_line(std::string_view text, Qualifies&& qualifies) {
    return any_line(text, [&](std::string_view line) { return qualifies(trim_start_unicode_space(line)); });
}

// Phrase tests of one line, byte for byte.
inline bool starts_with_any(std::string_view line, std::initializer_list<std::string_view> phrases) {
    return std::any_of(phrases.begin(), phrases.end(), [&](std::string_view phrase) { return line.starts_with(phrase); });
}

inline bool ends_with_any(std::string_view line, std::initializer_list<std::string_view> phrases) {
    return std::any_of(phrases.begin(), phrases.end(), [&](std::string_view phrase) { return line.ends_with(phrase); });
}

inline bool contains_any(std::string_view line, std::initializer_list<std::string_view> phrases) {
    return std::any_of(phrases.begin(), phrases.end(),
                       [&](std::string_view phrase) { return line.find(phrase) != std::string_view::npos; });
}

// Whether the line, ASCII letters taken as lower case, begins with one of
// the lower-case prefixes (an echoed command to skip, a label, an opening).
inline bool starts_with_any_ignoring_ascii_case(std::string_view line, std::span<const std::string_view> lower_prefixes) {
    return std::any_of(lower_prefixes.begin(), lower_prefixes.end(),
                       [&](std::string_view prefix) { return starts_with_ignoring_ascii_case(line, prefix); });
}

// Where the first white-space character of the text stands; npos when none.
inline std::size_t find_unicode_space(std::string_view text) {
    for (std::size_t pos = 0; pos < text.size(); pos = next_char_boundary(text, pos)) {
        if (unicode_space_length(text, pos) != 0) return pos;
    }
    return std::string_view::npos;
}

// A line without the carriage returns at its end.
inline std::string_view without_trailing_carriage_returns(std::string_view line) {
    while (line.ends_with('\r')) line.remove_suffix(1);
    return line;
}

// The text up to its first Unicode white-space character (all of it when
// none); a text that opens with white space gives an empty one.
inline std::string_view text_before_space(std::string_view text) { return text.substr(0, find_unicode_space(text)); }

// A non-empty run of the ASCII digits 0 to 9.
inline bool is_ascii_digits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), is_ascii_digit);
}

// A run of ASCII hexadecimal digits of either letter case (true when empty:
// callers weigh the length of a hash themselves).
inline bool is_ascii_hex(std::string_view text) {
    return std::all_of(text.begin(), text.end(), is_ascii_hex_digit);
}

// A day written 2024-01-31: parts of 4, 2 and 2 ASCII digits.
inline bool is_iso_date(std::string_view word) {
    return word.size() == 10 && word[4] == '-' && word[7] == '-' && is_ascii_digits(word.substr(0, 4)) &&
           is_ascii_digits(word.substr(5, 2)) && is_ascii_digits(word.substr(8, 2));
}

}  // namespace zantibrel

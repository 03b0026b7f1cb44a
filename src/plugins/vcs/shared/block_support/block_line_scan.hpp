// The body scans of the block tests: each line of a text in order, stopping at the first that answers.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string_view>

#include "base/utils/ascii_classes.hpp"
#include "base/utils/line_rules.hpp"
#include "base/utils/text_search.hpp"
#include "base/utils/unicode_space.hpp"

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

// A line without the carriage returns at its end.
inline std::string_view without_trailing_carriage_returns(std::string_view line) {
    while (line.ends_with('\r')) line.remove_suffix(1);
    return line;
}

// A run of ASCII hexadecimal digits of either letter case (true when empty:
// callers weigh the length of a hash themselves).
inline bool is_ascii_hex(std::string_view text) { return std::all_of(text.begin(), text.end(), is_ascii_hex_digit); }

}  // namespace zantibrel

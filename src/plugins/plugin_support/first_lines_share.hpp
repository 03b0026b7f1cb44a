// The share of a text's first lines for which a test holds: the measure several detects score by.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "base/utils/line_rules.hpp"

namespace zantibrel {

// The share of the first `max_lines` lines of the text (cut at line feeds,
// a carriage return before one dropped) for which `hit` holds, read in
// order; none for a text without a line. What a detect measures when it
// judges a slice by its opening lines.
template <class Hit>
std::optional<float> share_of_first_lines(std::string_view text, std::size_t max_lines, Hit&& hit) {
    std::size_t taken = 0;
    std::size_t hits = 0;
    for (std::size_t pos = 0; taken < max_lines;) {
        const std::optional<LineCut> cut = next_line_crlf_or_lf(text, pos);
        if (!cut) break;
        ++taken;
        if (hit(cut->line)) ++hits;
        pos = cut->next;
    }
    if (taken == 0) return std::nullopt;
    return static_cast<float>(hits) / static_cast<float>(taken);
}

}  // namespace zantibrel

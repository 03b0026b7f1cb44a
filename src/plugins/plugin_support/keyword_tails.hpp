// Keywords found by their tails: a search that stops only at the rare last letters of its words.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

#include "base/utils/text_search.hpp"

namespace zantibrel {

// Keywords found by a tail of each: a search for keywords that begin with a
// quote, a space or a common letter stops at nearly every byte, a search for
// tails that begin with rarer bytes at few. Each tail found is confirmed by
// the whole keyword before it. `tails[i]` ends `keywords[i]`, and keywords
// sharing a tail stand next to each other.

constexpr bool every_tail_ends_its_keyword(std::span<const std::string_view> keywords,
                                           std::span<const std::string_view> tails) {
    if (keywords.size() != tails.size()) return false;
    for (std::size_t i = 0; i < keywords.size(); ++i) {
        if (!keywords[i].ends_with(tails[i])) return false;
    }
    return true;
}

// The index of the keyword found where the tail of index `first` ends at
// `end`, or none; a search reports the first of the tails listed alike.
// With `ignore_ascii_case`, letters compare in either case.
inline std::optional<std::size_t> keyword_ending_at(std::string_view text, std::span<const std::string_view> keywords,
                                                    std::span<const std::string_view> tails, std::size_t first,
                                                    std::size_t end, bool ignore_ascii_case = false) {
    for (std::size_t i = first; i < keywords.size() && tails[i] == tails[first]; ++i) {
        const std::string_view whole = keywords[i];
        if (end < whole.size()) continue;
        const std::string_view found = text.substr(end - whole.size(), whole.size());
        if (ignore_ascii_case ? equals_ignoring_ascii_case(found, whole) : found == whole) return i;
    }
    return std::nullopt;
}

}  // namespace zantibrel

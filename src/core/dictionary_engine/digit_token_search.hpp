// The search for the next placeholder token ("$", letters, digits of any script) that a restore expands.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <utility>

#include "base/utils/regex.hpp"

namespace zantibrel {

// A placeholder token as restores look for it: "$", the letters its kind
// allows, then one or more digits of any script.
//
// Where the letters of a token whose "$" stands at `dollar` end, or npos
// when no token of the kind can start there. Read from a text cut short
// after the "$", it must end no earlier than it would in the whole text
// unless it ends before the cut.
using TokenLettersEnd = std::size_t (*)(std::string_view text, std::size_t dollar);

// Where the first such token at or after `from` begins and ends. Steps from
// "$" to "$" and checks ASCII by hand; `pattern`, the same token as a
// pattern, decides only where a byte past ASCII follows the letters or the
// digits, so the result is always the pattern's own.
std::optional<std::pair<std::size_t, std::size_t>> find_digit_token(std::string_view text, std::size_t from,
                                                                    TokenLettersEnd letters_end, const Regex& pattern);

// Where the first placeholder token ("$", capitals, then digits of any
// script) at or after `from` begins and ends: the name as the restore steps
// read it, whatever follows its digits. The check for values that name
// themselves reads names this way too.
std::optional<std::pair<std::size_t, std::size_t>> find_placeholder_token(std::string_view text, std::size_t from);

}  // namespace zantibrel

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

// Where the first such token at or after `from` begins and ends that
// identifier characters run on after, so that the expansion reads a longer
// placeholder there ("$P2" in "$P2x" or "$M1_2"): a name the restore steps
// expand and the expansion leaves.
std::optional<std::pair<std::size_t, std::size_t>> find_run_on_name(std::string_view text, std::size_t from);

// The placeholder token that `written` ends in where the character at `at`
// of `following` would join it, read as the restore steps and the
// expansion read it (a letter, digit, mark or '_' after "$P1" makes another
// name); empty otherwise. Compress never writes a name so followed.
std::string_view name_run_into(std::string_view written, std::string_view following, std::size_t at);

// Whether a digit of any script, which a token's digits would take in,
// starts at `at`.
bool token_digit_at(std::string_view text, std::size_t at);

}  // namespace zantibrel

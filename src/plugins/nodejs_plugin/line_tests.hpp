// Line readers and tests the Node.js compactors share: numbers, first words, tsc, ESLint and webpack lines.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "base/utils/text_search.hpp"

namespace zantibrel::nodejs {

// A word of ASCII digits, optionally after one "+", whose value fits in 64 bits.
std::optional<std::uint64_t> unsigned_number(std::string_view word);

// The first word of the text, split at white space, if any.
std::optional<std::string_view> first_word(std::string_view text);

// The text after the first " in ", up to the next " in " or the end; none
// when the line holds no " in ".
std::optional<std::string_view> text_after_in(std::string_view line);

// Starts with a character of a Unicode numeric category, after white space.
bool starts_with_numeric(std::string_view line);

// Line kinds that both a trigger and its compactor recognise.
inline bool is_tsc_diagnostic(std::string_view line) {
    return contains(line, " - error TS") || contains(line, " - warning TS");
}
inline bool is_eslint_file_header(std::string_view line) { return line.starts_with('/') && contains(line, ".js"); }
// pnpm opens its warnings with the word "WARN"; npm's own ("npm WARN …")
// and any other tool's line holding the word are not pnpm's.
inline bool is_pnpm_warning(std::string_view line) { return first_word(line) == "WARN"; }
inline bool is_webpack_compile_line(std::string_view line) {
    return contains(line, "webpack ") && contains(line, " compiled");
}

// Adds without wrapping: counts stop at their largest value.
inline std::uint64_t saturating_add(std::uint64_t a, std::uint64_t b) {
    return a > UINT64_MAX - b ? UINT64_MAX : a + b;
}

}  // namespace zantibrel::nodejs

// The placeholder tokens ("$", capitals, digits) of a compacted text: finding them and restoring them.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "result/dictionary.hpp"

namespace zantibrel {

// Where the first placeholder token ("$", capitals, then digits of any
// script) at or after `from` begins and ends. Steps from "$" to "$" and
// checks ASCII by hand; the pattern decides only where a byte past ASCII
// follows, so the result is always the pattern's own.
std::optional<std::pair<std::size_t, std::size_t>> find_placeholder_token(std::string_view text, std::size_t from);

// The text with every placeholder token ("$", capitals, digits) that the
// dictionary knows replaced by its value, left to right; unknown tokens stay.
// Throws RestoreBoundExceeded, before building anything, when the result
// would pass the restore bound, so decompress fails as a whole.
std::string expand_placeholder_tokens(std::string_view text, const Dictionary& dict);
// The same, but none when no token was replaced, so nothing is copied.
std::optional<std::string> expand_known_placeholder_tokens(std::string_view text, const Dictionary& dict);

}  // namespace zantibrel

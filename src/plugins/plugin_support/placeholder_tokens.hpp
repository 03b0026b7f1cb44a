// The placeholder tokens ("$", capitals, digits) of a compacted text: restoring them.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "core/dictionary_engine/digit_token_search.hpp"
#include "result/dictionary.hpp"

namespace zantibrel {

// The text with every placeholder token ("$", capitals, digits) that the
// dictionary knows replaced by its value, left to right; unknown tokens stay.
// Throws RestoreBoundExceeded, before building anything, when the result
// would pass the restore bound, so decompress fails as a whole.
std::string expand_placeholder_tokens(std::string_view text, const Dictionary& dict);
// The same, but none when no token was replaced, so nothing is copied.
std::optional<std::string> expand_known_placeholder_tokens(std::string_view text, const Dictionary& dict);

}  // namespace zantibrel

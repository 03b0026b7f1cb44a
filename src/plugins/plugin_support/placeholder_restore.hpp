#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "result/dictionary.hpp"

namespace zantibrel {

// Where the first "$M" or "$P" placeholder ("$", "M" or "P", then digits of
// any script) at or after `from` begins and ends.
std::optional<std::pair<std::size_t, std::size_t>> find_path_or_macro_token(std::string_view text, std::size_t from);

// Every "$M{n}" and "$P{n}" placeholder of the text replaced by its value
// from the dictionary; a placeholder the dictionary does not know stays.
// None when nothing was replaced. Throws RestoreBoundExceeded past the
// restore bound.
std::optional<std::string> restore_path_and_macro_tokens(std::string_view text, const Dictionary& dict);

// For a text that begins with the marker of a block: the text after the
// marker with its placeholders restored. None for any other text.
std::optional<std::string> restore_block_after_marker(std::string_view text, std::string_view marker,
                                                      const Dictionary& dict);

}  // namespace zantibrel

// The restore of "$P" path and "$M" macro placeholders, and of a block after its marker line.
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

// Where the first token a restore looks for begins and ends at or after
// `from`, or none. A token begins at its "$", reads nothing before it and
// holds no other "$": a block of a long line that begins at a "$" holds the
// same tokens wherever it is copied.
using TokenFind = std::optional<std::pair<std::size_t, std::size_t>> (*)(std::string_view text, std::size_t from);

// Every token `find` finds in the text, left to right, replaced by its value
// from the dictionary (its own placeholders expanded); a token the
// dictionary does not know stays. Each distinct token is resolved once.
// None when nothing was replaced. Throws RestoreBoundExceeded, before
// building anything, when the result would pass the restore bound: many
// short tokens may each stand for a long value.
std::optional<std::string> expand_found_tokens(std::string_view text, const Dictionary& dict, TokenFind find);

// Every "$M{n}" and "$P{n}" placeholder of the text replaced by its value
// from the dictionary; a placeholder the dictionary does not know stays.
// None when nothing was replaced. Throws RestoreBoundExceeded past the
// restore bound.
std::optional<std::string> restore_path_and_macro_tokens(std::string_view text, const Dictionary& dict);

// For a text holding blocks, each opening a line with its marker: the text
// without those markers, and with its placeholders restored from the first
// block on. None for a text where no marker opens a line.
std::optional<std::string> restore_blocks_after_markers(std::string_view text, std::string_view marker,
                                                        const Dictionary& dict);

}  // namespace zantibrel

#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "result/dictionary.hpp"

namespace zantibrel {

// No expansion and no restore ever builds a text larger than this: values
// that name their own placeholders would otherwise multiply a small input on
// every pass until memory runs out.
inline constexpr std::size_t kMaxRestoredBytes = std::size_t{1} << 30;

// The value stored under one whole placeholder, or none. The map is chosen by
// the placeholder's prefix: "$PK" packages, "$P" paths, "$D" directories,
// "$M" macros, "$C" flags.
std::optional<std::string> lookup_token(const Dictionary& dict, std::string_view token);

// Replaces the placeholders of `text` by their values, pass after pass (at
// most 10), until a pass replaces nothing; values are not rescanned within
// the pass that inserted them. None when a pass would build more than
// `max_bytes`.
std::optional<std::string> expand_tokens_within(const Dictionary& dict, std::string_view text, std::size_t max_bytes);

// As expand_tokens_within with the restore bound, except that reaching the
// bound ends the expansion with the last pass that stayed within it.
std::string expand_tokens(const Dictionary& dict, std::string_view text);

// The value of one placeholder with the placeholders inside it expanded, or
// none when the dictionary does not hold it.
std::optional<std::string> resolve_token(const Dictionary& dict, std::string_view token);

// The text with its placeholders expanded; a text without '$' is copied.
std::string expand(const Dictionary& dict, std::string_view text);

}  // namespace zantibrel

// The expansion of placeholders as plugins and the path legend use it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "core/dictionary_engine/placeholder_expander.hpp"
#include "result/dictionary.hpp"

namespace zantibrel {

// The expansion of placeholders as plugins and the path legend use it. Not
// a pure function: inside a decompress call it reads the call's scope, which
// the thread holds (see ExpansionScope), so every expansion of the call
// shares its memo and spends its one work budget, and a late one may find
// the budget spent.

// The value stored under one whole placeholder, or none.
std::optional<std::string> lookup_token(const Dictionary& dict, std::string_view token);

// Replaces the placeholders of `text` by their values, pass after pass (at
// most 10), until a pass replaces nothing; values are not rescanned within
// the pass that inserted them. None when the result would be larger than
// `max_bytes` or the work budget runs out.
std::optional<std::string> expand_tokens_within(const Dictionary& dict, std::string_view text, std::size_t max_bytes);

// As expand_tokens_within with the restore bound; throws
// RestoreLimitExceeded past it, so that no placeholder is ever left
// half-expanded.
std::string expand_tokens(const Dictionary& dict, std::string_view text);

// The expansion of `text`, or none when no placeholder of it has a value
// (the text would come back unchanged, so nothing is copied). Throws as
// expand_tokens.
std::optional<std::string> expand_if_changed(const Dictionary& dict, std::string_view text);

// The value of one placeholder with the placeholders inside it expanded, or
// none when the dictionary does not hold it.
std::optional<std::string> resolve_token(const Dictionary& dict, std::string_view token);

// The text with its placeholders expanded; a text without '$' is copied.
std::string expand(const Dictionary& dict, std::string_view text);

}  // namespace zantibrel

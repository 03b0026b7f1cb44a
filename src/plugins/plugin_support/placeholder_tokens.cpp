// The placeholder tokens ("$", capitals, digits) of a compacted text: restoring them.
#include "plugins/plugin_support/placeholder_tokens.hpp"

#include "core/dictionary_engine/digit_token_search.hpp"
#include "plugins/plugin_support/placeholder_restore.hpp"

namespace zantibrel {

std::string expand_placeholder_tokens(std::string_view text, const Dictionary& dict) {
    auto expanded = expand_known_placeholder_tokens(text, dict);
    return expanded ? std::move(*expanded) : std::string(text);
}

std::optional<std::string> expand_known_placeholder_tokens(std::string_view text, const Dictionary& dict) {
    return expand_found_tokens(text, dict, find_placeholder_token);
}

}  // namespace zantibrel

// The placeholder tokens ("$", capitals, digits) of a compacted text: finding them and restoring them.
#include "plugins/plugin_support/placeholder_tokens.hpp"

#include "base/utils/ascii_classes.hpp"
#include "base/utils/regex.hpp"
#include "plugins/plugin_support/digit_token_search.hpp"
#include "plugins/plugin_support/placeholder_restore.hpp"

namespace zantibrel {

namespace {

const Regex& placeholder_token_regex() {
    static const Regex regex(std::string("\\$[A-Z]*") + std::string(re::kDigit) + "+");
    return regex;
}

// The capitals of a token run from just after its "$" as far as they go.
std::size_t capitals_end(std::string_view text, std::size_t dollar) {
    std::size_t end = dollar + 1;
    while (end < text.size() && is_ascii_upper(text[end])) ++end;
    return end;
}

}  // namespace

std::optional<std::pair<std::size_t, std::size_t>> find_placeholder_token(std::string_view text, std::size_t from) {
    return find_digit_token(text, from, capitals_end, placeholder_token_regex());
}

std::string expand_placeholder_tokens(std::string_view text, const Dictionary& dict) {
    auto expanded = expand_known_placeholder_tokens(text, dict);
    return expanded ? std::move(*expanded) : std::string(text);
}

std::optional<std::string> expand_known_placeholder_tokens(std::string_view text, const Dictionary& dict) {
    return expand_found_tokens(text, dict, find_placeholder_token);
}

}  // namespace zantibrel

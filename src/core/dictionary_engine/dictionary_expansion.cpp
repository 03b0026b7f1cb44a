// Expanding placeholders for plugins and the path legend, inside or outside a decompress call.

#include "core/dictionary_engine/dictionary_expansion.hpp"

#include "core/restore_limits/restore_stop.hpp"

namespace zantibrel {

namespace {

// Runs `work` with the expander of the decompress call in scope, or with one
// of its own (and a fresh budget) outside a call.
template <class Work>
auto with_expander(const Dictionary& dict, Work&& work) {
    if (PlaceholderExpander* current = ExpansionScope::current_for(dict)) return work(*current);
    RestoreBudget budget;
    PlaceholderExpander own(dict, budget);
    return work(own);
}

}  // namespace

std::optional<std::string> lookup_token(const Dictionary& dict, std::string_view token) {
    const std::string* value = find_placeholder_value(dict, token);
    if (!value) return std::nullopt;
    return *value;
}

std::optional<std::string> expand_tokens_within(const Dictionary& dict, std::string_view text, std::size_t max_bytes) {
    return with_expander(dict, [&](PlaceholderExpander& expander) -> std::optional<std::string> {
        std::string out;
        if (!expander.append_expanded(out, text, max_bytes)) return std::nullopt;
        return out;
    });
}

std::string expand_tokens(const Dictionary& dict, std::string_view text) {
    auto expanded = expand_tokens_within(dict, text, kMaxRestoredBytes);
    if (!expanded) throw RestoreLimitExceeded();
    return std::move(*expanded);
}

std::optional<std::string> expand_if_changed(const Dictionary& dict, std::string_view text) {
    return with_expander(dict, [&](PlaceholderExpander& expander) -> std::optional<std::string> {
        if (!expander.changes(text)) return std::nullopt;
        std::string out;
        if (!expander.append_expanded(out, text, kMaxRestoredBytes)) throw RestoreLimitExceeded();
        return out;
    });
}

std::optional<std::string> resolve_token(const Dictionary& dict, std::string_view token) {
    const std::string* value = find_placeholder_value(dict, token);
    if (!value) return std::nullopt;
    return expand(dict, *value);
}

std::string expand(const Dictionary& dict, std::string_view text) {
    // A field of one long line is read and copied whole: long work that
    // the stop check hears of.
    note_restored_bytes(text.size());
    if (text.find('$') == std::string_view::npos) return std::string(text);
    return expand_tokens(dict, text);
}

}  // namespace zantibrel

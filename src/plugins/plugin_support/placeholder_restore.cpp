#include "plugins/plugin_support/placeholder_restore.hpp"

#include "core/dictionary_engine/dictionary_expansion.hpp"
#include "core/rehydration_pipeline/restore_bound.hpp"
#include "core/rehydration_pipeline/restore_buffer.hpp"
#include "core/rehydration_pipeline/restore_memo.hpp"
#include "core/utils/regex.hpp"
#include "core/utils/unicode_pattern.hpp"
#include "plugins/plugin_support/digit_token_search.hpp"

namespace zantibrel {

namespace {

const Regex& placeholder_regex() {
    static const Regex regex(unicode_pattern("(\\$[MP]\\d+)"));
    return regex;
}

// A path or macro token has one letter, "P" or "M", after its "$".
std::size_t path_or_macro_letter_end(std::string_view text, std::size_t dollar) {
    const std::size_t letter = dollar + 1;
    if (letter < text.size() && (text[letter] == 'M' || text[letter] == 'P')) return letter + 1;
    return std::string_view::npos;
}

bool may_hold_placeholder(std::string_view text) {
    return find_marker(text, "$M") != std::string_view::npos || find_marker(text, "$P") != std::string_view::npos;
}

}  // namespace

std::optional<std::pair<std::size_t, std::size_t>> find_path_or_macro_token(std::string_view text, std::size_t from) {
    return find_digit_token(text, from, path_or_macro_letter_end, placeholder_regex());
}

std::optional<std::string> restore_path_and_macro_tokens(std::string_view text, const Dictionary& dict) {
    if (!may_hold_placeholder(text)) return std::nullopt;
    std::string out;
    std::size_t copied = 0;
    bool replaced = false;
    for (std::size_t at = 0; const auto span = find_path_or_macro_token(text, at);) {
        const std::size_t begin = span->first;
        at = span->second;
        const std::string_view token = text.substr(begin, at - begin);
        const std::optional<std::string> value = resolve_token(dict, token);
        if (!value) continue;
        if (!replaced) out = take_restore_buffer(text.size());
        out.append(text.substr(copied, begin - copied));
        out += *value;
        copied = at;
        replaced = true;
        ensure_within_restore_bound(out.size());
    }
    if (!replaced) return std::nullopt;
    out.append(text.substr(copied));
    ensure_within_restore_bound(out.size());
    return out;
}

std::optional<std::string> restore_block_after_marker(std::string_view text, std::string_view marker,
                                                      const Dictionary& dict) {
    if (!text.starts_with(marker)) return std::nullopt;
    const std::string_view body = text.substr(marker.size());
    std::optional<std::string> restored = restore_path_and_macro_tokens(body, dict);
    return restored ? std::move(restored) : std::string(body);
}

}  // namespace zantibrel

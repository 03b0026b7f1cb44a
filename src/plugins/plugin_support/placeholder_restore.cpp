#include "plugins/plugin_support/placeholder_restore.hpp"

#include "core/dictionary_engine/dictionary_expansion.hpp"
#include "core/rehydration_pipeline/restore_bound.hpp"
#include "core/rehydration_pipeline/restore_buffer.hpp"
#include "core/rehydration_pipeline/restore_memo.hpp"
#include "core/utils/regex.hpp"
#include "core/utils/unicode_pattern.hpp"

namespace zantibrel {

namespace {

const Regex& placeholder_regex() {
    static const Regex regex(unicode_pattern("(\\$[MP]\\d+)"));
    return regex;
}

bool may_hold_placeholder(std::string_view text) {
    return find_marker(text, "$M") != std::string_view::npos || find_marker(text, "$P") != std::string_view::npos;
}

}  // namespace

std::optional<std::string> restore_path_and_macro_tokens(std::string_view text, const Dictionary& dict) {
    if (!may_hold_placeholder(text)) return std::nullopt;
    std::string out;
    std::size_t copied = 0;
    bool replaced = false;
    for (std::size_t at = 0; auto match = placeholder_regex().find(text, at);) {
        const std::string_view token = match->whole();
        const std::size_t begin = match->begin_in(text);
        at = match->end_in(text);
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

#include "plugins/infra_tools_common/infra_tools_common.hpp"

#include <algorithm>
#include <iterator>
#include <unordered_map>

#include "core/dictionary_engine/dictionary_expansion.hpp"
#include "core/rehydration_pipeline/restore_bound.hpp"
#include "core/rehydration_pipeline/restore_buffer.hpp"
#include "core/rehydration_pipeline/restore_memo.hpp"
#include "core/utils/aho_corasick.hpp"
#include "core/utils/ascii_classes.hpp"
#include "core/utils/line_rules.hpp"
#include "core/utils/regex.hpp"
#include "core/utils/unicode_space.hpp"
#include "plugins/plugin_support/digit_token_search.hpp"

namespace zantibrel {

namespace {

const AhoCorasick& failure_words() {
    static const AhoCorasick search({"error", "fatal", "panic", "failed", "rollback"},
                                    AhoCorasick::CaseMode::AsciiInsensitive);
    return search;
}

const AhoCorasick& error_words() {
    static const AhoCorasick search({"error", "fatal", "panic"}, AhoCorasick::CaseMode::AsciiInsensitive);
    return search;
}

const Regex& placeholder_token_regex() {
    static const Regex regex(std::string("\\$[A-Z]*") + std::string(re::kDigit) + "+");
    return regex;
}

// A placeholder of the text that the dictionary resolves, and its value.
struct TokenSpan {
    std::size_t begin;
    std::size_t end;
    const std::string* value;
};

bool is_ascii_capital(char c) { return c >= 'A' && c <= 'Z'; }

// The capitals of a token run from just after its "$" as far as they go.
std::size_t capitals_end(std::string_view text, std::size_t dollar) {
    std::size_t end = dollar + 1;
    while (end < text.size() && is_ascii_capital(text[end])) ++end;
    return end;
}

bool is_blank_or_tab(char c) { return c == ' ' || c == '\t'; }

// The line of `text` that holds the byte at `pos`, without its line ending.
std::string_view line_around(std::string_view text, std::size_t pos) {
    const std::size_t before = text.rfind('\n', pos);
    const std::size_t begin = before == std::string_view::npos ? 0 : before + 1;
    const std::size_t end = std::min(text.find('\n', pos), text.size());
    return text.substr(begin, end - begin);
}

template <class Test>
std::optional<std::string_view> first_line_where(std::string_view text, Test&& test) {
    for (auto cut = next_line_crlf_or_lf(text, 0); cut; cut = next_line_crlf_or_lf(text, cut->next)) {
        if (test(cut->line)) return cut->line;
    }
    return std::nullopt;
}

}  // namespace

void push_first_nonempty_line(OutputLines& lines, std::string_view text) {
    for (const std::string_view line : split_lines_crlf_or_lf(text)) {
        const std::string_view trimmed = trim_unicode_space(line);
        if (trimmed.empty()) continue;
        lines.emplace_back(trimmed);
        return;
    }
}

bool is_failure_line(std::string_view line) { return failure_words().contains_any(line); }

std::string collapse_space_runs(std::string_view text) {
    const std::string_view trimmed = trim_unicode_space(text);
    std::string out;
    out.reserve(trimmed.size());
    for (std::size_t i = 0; i < trimmed.size();) {
        std::size_t run = i;
        while (run < trimmed.size() && is_blank_or_tab(trimmed[run])) ++run;
        if (run - i >= 2) {
            out.push_back(' ');
            i = run;
        } else {
            out.push_back(trimmed[i]);
            ++i;
        }
    }
    return out;
}

std::string retain_first_error_line(std::string_view input, std::string compacted) {
    // The earliest match lies on the first line that names an error, since no
    // keyword spans a line feed.
    const auto first = error_words().find_first(input);
    if (!first || error_words().contains_any(compacted)) return compacted;
    compacted.push_back('\n');
    compacted.append(trim_unicode_space(line_around(input, first->begin)));
    return compacted;
}

std::optional<std::pair<std::size_t, std::size_t>> find_placeholder_token(std::string_view text, std::size_t from) {
    return find_digit_token(text, from, capitals_end, placeholder_token_regex());
}

std::string expand_placeholder_tokens(std::string_view text, const Dictionary& dict) {
    auto expanded = expand_known_placeholder_tokens(text, dict);
    return expanded ? std::move(*expanded) : std::string(text);
}

std::optional<std::string> expand_known_placeholder_tokens(std::string_view text, const Dictionary& dict) {
    // Each distinct token is resolved once, and the size of the result is
    // known before any of it is built, so nothing past the bound is made.
    std::unordered_map<std::string_view, std::optional<std::string>> values;
    std::vector<TokenSpan> spans;
    std::size_t size = text.size();
    ensure_within_restore_bound(size);
    for (std::size_t pos = 0; const auto token_span = find_placeholder_token(text, pos);) {
        const auto [begin, end] = *token_span;
        const std::string_view token = text.substr(begin, end - begin);
        auto found = values.find(token);
        if (found == values.end()) found = values.emplace(token, resolve_token(dict, token)).first;
        pos = end;
        if (!found->second) continue;
        const std::string& value = *found->second;
        // Both terms stay within the bound, so the sum cannot wrap.
        size = size - token.size() + std::min(value.size(), kMaxRestoredBytes + 1);
        ensure_within_restore_bound(size);
        spans.push_back({begin, end, &value});
    }
    if (spans.empty()) return std::nullopt;
    std::string out = take_restore_buffer(size);
    ListedTextWriter writer(text, out);
    std::size_t copied = 0;
    for (const TokenSpan& span : spans) {
        writer.copy(text.substr(copied, span.begin - copied));
        writer.write(*span.value);
        copied = span.end;
    }
    writer.copy(text.substr(copied));
    writer.finish();
    return out;
}

void append_lines(OutputLines& lines, OutputLines more) {
    lines.insert(lines.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
}

std::optional<std::string_view> first_line_starting_with(std::string_view text, std::string_view prefix) {
    return first_line_where(text, [&](std::string_view line) { return line.starts_with(prefix); });
}

std::optional<std::string_view> first_line_containing(std::string_view text, std::string_view word) {
    return first_line_where(text, [&](std::string_view line) { return line.find(word) != std::string_view::npos; });
}

std::optional<std::string> as_line(std::optional<std::string_view> line) {
    if (!line) return std::nullopt;
    return std::string(*line);
}

std::optional<std::string> collapsed_line(std::optional<std::string_view> line) {
    if (!line) return std::nullopt;
    return collapse_space_runs(*line);
}

std::string join_lines_or_original(OutputLines lines, std::string_view input) {
    if (lines.size() < 2) return std::string(input);
    return join_lines(lines);
}

}  // namespace zantibrel

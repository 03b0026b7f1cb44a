// Following a YAML scalar that spans lines from the line that opens it to the line that ends it.

#include "base/yaml/yaml_multiline_scalar_span.hpp"

#include <algorithm>
#include <array>
#include <optional>

namespace zantibrel {

namespace {

// A scalar opened by a header line: the column of the node holding it, and
// whether it keeps its trailing blank lines.
struct OpenedScalar {
    std::size_t holder_column = 0;
    bool keeps_trailing_lines = false;
};

std::string_view trim_end_blanks(std::string_view text) {
    while (!text.empty() && (is_yaml_inline_blank(text.back()) || text.back() == '\r')) text.remove_suffix(1);
    return text;
}

// Bytes a block header can end with: its indicator, a chomping or an
// indentation indicator. Most lines end otherwise and are answered here.
bool may_end_header(char c) { return c == '|' || c == '>' || c == '+' || c == '-' || (c >= '1' && c <= '9'); }

// At most one chomping indicator and one indentation indicator, either first.
bool are_header_indicators(std::string_view indicators) {
    int chomping = 0;
    int indentation = 0;
    for (const char c : indicators) {
        if (c == '+' || c == '-') {
            ++chomping;
        } else if (c >= '1' && c <= '9') {
            ++indentation;
        } else {
            return false;
        }
    }
    return chomping <= 1 && indentation <= 1;
}

// Where the block header that ends `text` begins, standing as a word of its own.
std::optional<std::size_t> header_start(std::string_view text) {
    for (std::size_t length = 1; length <= 3 && length <= text.size(); ++length) {
        const std::size_t start = text.size() - length;
        if (text[start] != '|' && text[start] != '>') continue;
        if (start == 0 || !is_yaml_inline_blank(text[start - 1]) || !are_header_indicators(text.substr(start + 1))) {
            return std::nullopt;
        }
        return start;
    }
    return std::nullopt;
}

// The text without the anchor and tag that may stand before a header ("&run", "!!str").
std::string_view without_properties(std::string_view text) {
    for (int properties = 0; properties < 2; ++properties) {
        const std::size_t space = text.find_last_of(" \t");
        const std::size_t word = space == std::string_view::npos ? 0 : space + 1;
        if (word >= text.size() || (text[word] != '&' && text[word] != '!')) break;
        text = trim_end_blanks(text.substr(0, word));
    }
    return text;
}

// The indicators that open a node of their own on the line: a sequence
// item ("-"), a complex key ("?") and its value (":").
bool is_node_indicator(char c) { return c == '-' || c == '?' || c == ':'; }

// Where a line's node starts, past its indentation and the indicators of the
// sequence items, complex keys and values it opens, and the column of the
// last such indicator.
struct NodeStart {
    std::size_t column = 0;
    std::optional<std::size_t> indicator;
};

NodeStart node_start(std::string_view line) {
    NodeStart start{yaml_indentation(line), std::nullopt};
    std::size_t& column = start.column;
    while (column < line.size() && is_node_indicator(line[column]) &&
           (column + 1 == line.size() || is_yaml_inline_blank(line[column + 1]))) {
        start.indicator = column++;
        while (column < line.size() && is_yaml_inline_blank(line[column])) ++column;
    }
    return start;
}

// The column of the node whose value a header after `before` opens: the key
// of "key: |", the last indicator of "- |" or "? |", the document of
// "--- |"; nothing where `before` is none of these.
std::optional<std::size_t> holder_column(std::string_view before) {
    before = without_properties(trim_end_blanks(before));
    if (before == "---") return 0;
    const auto [column, indicator] = node_start(before);
    if (column == before.size()) return indicator;
    if (before.back() == ':' && before.size() - column >= 2) return column;
    return std::nullopt;
}

std::optional<OpenedScalar> scalar_opened_by(std::string_view text, std::size_t header) {
    const std::optional<std::size_t> holder = holder_column(text.substr(0, header));
    if (!holder) return std::nullopt;
    return OpenedScalar{*holder, text.substr(header).find('+') != std::string_view::npos};
}

// The scalar a line opens: a key or an indicator, then a block header, then perhaps a comment.
std::optional<OpenedScalar> scalar_opened_by(std::string_view line) {
    const std::string_view text = trim_end_blanks(line);
    if (text.empty()) return std::nullopt;
    if (may_end_header(text.back())) {
        if (const std::optional<std::size_t> header = header_start(text)) return scalar_opened_by(text, *header);
    }
    for (std::size_t hash = text.find('#'); hash != std::string_view::npos; hash = text.find('#', hash + 1)) {
        if (!opens_yaml_comment(text, hash)) continue;
        const std::string_view before_comment = trim_end_blanks(text.substr(0, hash));
        if (const std::optional<std::size_t> header = header_start(before_comment)) {
            return scalar_opened_by(before_comment, *header);
        }
    }
    return std::nullopt;
}

bool is_quote(char c) { return c == '\'' || c == '"'; }

// Whether the line holds a byte that opens a scalar over lines: a block
// scalar's header, a quote or a flow collection. A byte test first, as the
// parallel road asks it of every repeated line.
// One look in a table per byte, as every line of a document is asked.
bool may_open_scalar(std::string_view line) {
    static constexpr auto kOpeners = [] {
        std::array<bool, 256> table{};
        for (const char c : std::string_view("|>'\"[{")) table[static_cast<unsigned char>(c)] = true;
        return table;
    }();
    return std::ranges::any_of(line, [](char c) { return kOpeners[static_cast<unsigned char>(c)]; });
}

bool opens_flow_collection(char c) { return c == '[' || c == '{'; }

// Where the document's root node starts on a document start line ("--- {a: 1,"), past its properties.
std::optional<std::size_t> root_on_document_start_line(std::string_view line) {
    if (!line.starts_with("---") || line.size() == 3 || !is_yaml_inline_blank(line[3])) return std::nullopt;
    std::size_t at = 3;
    while (at < line.size() && is_yaml_inline_blank(line[at])) ++at;
    return past_yaml_properties(line, at);
}

// Where a line's node takes a value that may go on over later lines, and
// the least indentation of those lines.
struct NodeValue {
    std::size_t at = 0;
    std::size_t content_indent = 0;
};

// Where the value after a key that ends at `colon` starts: past ":" and the
// blanks that must follow it.
std::optional<std::size_t> value_after_key(std::string_view line, std::size_t colon) {
    if (colon >= line.size() || line[colon] != ':' || colon + 1 >= line.size() ||
        !is_yaml_inline_blank(line[colon + 1])) {
        return std::nullopt;
    }
    std::size_t value = colon + 1;
    while (value < line.size() && is_yaml_inline_blank(line[value])) ++value;
    return value;
}

// The value of a line's node: a sequence item's own value, the value after
// a key, or a flow collection that opens the node (a document written as
// one, whose lines may stand at any column past the item's indicator). Most lines
// hold no colon at all, or none followed by a blank, and are answered by one
// byte search.
std::optional<NodeValue> value_of_node(std::string_view line) {
    if (const std::optional<std::size_t> root = root_on_document_start_line(line)) return NodeValue{*root, 0};
    const auto [column, indicator] = node_start(line);
    const std::size_t node = past_yaml_properties(line, column);
    if (node < line.size() && opens_flow_collection(line[node])) {
        return NodeValue{node, indicator ? *indicator + 1 : column};
    }
    if (node < line.size() && is_quote(line[node])) {
        // The item's own value, or a quoted key.
        const std::optional<std::size_t> past = past_yaml_closing_quote(line, node + 1, line[node]);
        if (!past) return indicator ? std::optional<NodeValue>(NodeValue{node, *indicator + 1}) : std::nullopt;
        const std::optional<std::size_t> value = value_after_key(line, *past);
        return value ? std::optional<NodeValue>(NodeValue{past_yaml_properties(line, *value), column + 1})
                     : std::nullopt;
    }
    // A plain key: a quote stands after its colon, never inside it.
    const std::size_t colon = line.find(':', column);
    if (colon == std::string_view::npos || colon == column) return std::nullopt;
    const std::optional<std::size_t> value = value_after_key(line, colon);
    if (!value || line.substr(column, colon - column).find_first_of("'\"") != std::string_view::npos) {
        return std::nullopt;
    }
    return NodeValue{past_yaml_properties(line, *value), column + 1};
}

}  // namespace

std::optional<std::size_t> past_yaml_closing_quote(std::string_view text, std::size_t from, char quote) {
    for (std::size_t at = text.find(quote, from); at != std::string_view::npos; at = text.find(quote, at)) {
        if (quote == '\'' && at + 1 < text.size() && text[at + 1] == '\'') {
            at += 2;
            continue;
        }
        std::size_t backslashes = 0;
        while (quote == '"' && at - backslashes > from && text[at - 1 - backslashes] == '\\') ++backslashes;
        if (backslashes % 2 == 0) return at + 1;
        ++at;
    }
    return std::nullopt;
}

void YamlMultilineScalarSpan::step(std::string_view line) {
    if (goes_on_with(line)) {
        if (flow_.open()) {
            flow_.go_on(line);
            if (!flow_.open()) reset();
        } else if (closing_quote_ != '\0' && past_yaml_closing_quote(line, 0, closing_quote_)) {
            reset();
        }
        return;
    }
    reset();
    if (!may_open_scalar(line)) return;
    if (const std::optional<OpenedScalar> opened = scalar_opened_by(line)) {
        content_indent_ = opened->holder_column + 1;
        keeps_trailing_lines_ = opened->keeps_trailing_lines;
        return;
    }
    const std::optional<NodeValue> value = value_of_node(line);
    if (!value || value->at >= line.size()) return;
    const char opening = line[value->at];
    if (is_quote(opening) && !past_yaml_closing_quote(line, value->at + 1, opening)) {
        content_indent_ = value->content_indent;
        closing_quote_ = opening;
    } else if (opens_flow_collection(opening)) {
        flow_.open_at(line, value->at);
        if (flow_.open()) content_indent_ = value->content_indent;
    }
}

bool YamlMultilineScalarSpan::continues_with(std::string_view line) const { return open() && goes_on_with(line); }

bool YamlMultilineScalarSpan::goes_on_with(std::string_view line) const {
    // A reader reads a flow collection or a quoted scalar up to its closing
    // bracket or quote, whatever the indentation of its lines.
    return following() && (yaml_indentation(line) >= content_indent_ || flow_.open() || closing_quote_ != '\0');
}

void YamlMultilineScalarSpan::reset() {
    content_indent_ = kClosed;
    keeps_trailing_lines_ = false;
    closing_quote_ = '\0';
    flow_.reset();
}

}  // namespace zantibrel

// Following a YAML scalar that spans lines from the line that opens it to the line that ends it.

#include "core/text_slicer/yaml_multiline_scalar_span.hpp"

#include <optional>

namespace zantibrel {

namespace {

// A scalar opened by a header line: the column of the node holding it, and
// whether it keeps its trailing blank lines.
struct OpenedScalar {
    std::size_t holder_column = 0;
    bool keeps_trailing_lines = false;
};

// YAML indents with spaces only.
std::size_t leading_spaces(std::string_view line) {
    std::size_t count = 0;
    while (count < line.size() && line[count] == ' ') ++count;
    return count;
}

bool is_inline_blank(char c) { return c == ' ' || c == '\t'; }

std::string_view trim_end_blanks(std::string_view text) {
    while (!text.empty() && (is_inline_blank(text.back()) || text.back() == '\r')) text.remove_suffix(1);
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
        if (start == 0 || !is_inline_blank(text[start - 1]) || !are_header_indicators(text.substr(start + 1))) {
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

// Where a line's node starts, past its indentation and the dashes of the
// sequence items it opens, and the column of the last such dash.
struct NodeStart {
    std::size_t column = 0;
    std::optional<std::size_t> dash;
};

NodeStart node_start(std::string_view line) {
    NodeStart start{leading_spaces(line), std::nullopt};
    std::size_t& column = start.column;
    while (column < line.size() && line[column] == '-' &&
           (column + 1 == line.size() || is_inline_blank(line[column + 1]))) {
        start.dash = column++;
        while (column < line.size() && is_inline_blank(line[column])) ++column;
    }
    return start;
}

// The column of the node whose value a header after `before` opens: the key
// of "key: |", the last dash of "- |"; nothing where `before` is neither.
std::optional<std::size_t> holder_column(std::string_view before) {
    before = without_properties(trim_end_blanks(before));
    const auto [column, dash] = node_start(before);
    if (column == before.size()) return dash;
    if (before.back() == ':' && before.size() - column >= 2) return column;
    return std::nullopt;
}

std::optional<OpenedScalar> scalar_opened_by(std::string_view text, std::size_t header) {
    const std::optional<std::size_t> holder = holder_column(text.substr(0, header));
    if (!holder) return std::nullopt;
    return OpenedScalar{*holder, text.substr(header).find('+') != std::string_view::npos};
}

// The scalar a line opens: a key or a dash, then a block header, then perhaps a comment.
std::optional<OpenedScalar> scalar_opened_by(std::string_view line) {
    const std::string_view text = trim_end_blanks(line);
    if (text.empty()) return std::nullopt;
    if (may_end_header(text.back())) {
        if (const std::optional<std::size_t> header = header_start(text)) return scalar_opened_by(text, *header);
    }
    for (std::size_t hash = text.find('#'); hash != std::string_view::npos; hash = text.find('#', hash + 1)) {
        if (hash == 0 || !is_inline_blank(text[hash - 1])) continue;
        const std::string_view before_comment = trim_end_blanks(text.substr(0, hash));
        if (const std::optional<std::size_t> header = header_start(before_comment)) {
            return scalar_opened_by(before_comment, *header);
        }
    }
    return std::nullopt;
}

bool is_quote(char c) { return c == '\'' || c == '"'; }

// A quoted scalar a line leaves open: the column of the node holding it, and
// the quote that will close it.
struct OpenedQuote {
    std::size_t holder_column = 0;
    char quote = '\0';
};

// The quoted scalar that opens at `value`, the start of a node's value, and
// that the line does not close.
std::optional<OpenedQuote> quote_left_open(std::string_view line, std::size_t value, std::size_t holder) {
    if (value >= line.size() || !is_quote(line[value])) return std::nullopt;
    if (past_yaml_closing_quote(line, value + 1, line[value])) return std::nullopt;
    return OpenedQuote{holder, line[value]};
}

// Where the value after a key that ends at `colon` starts: past ":" and the
// blanks that must follow it.
std::optional<std::size_t> value_after_key(std::string_view line, std::size_t colon) {
    if (colon >= line.size() || line[colon] != ':' || colon + 1 >= line.size() || !is_inline_blank(line[colon + 1])) {
        return std::nullopt;
    }
    std::size_t value = colon + 1;
    while (value < line.size() && is_inline_blank(line[value])) ++value;
    return value;
}

// The quoted scalar a line leaves open: a key or a dash, then a quote that no
// later quote of the line closes. Most lines hold no colon at all, or none
// followed by a blank, and are answered by one byte search.
std::optional<OpenedQuote> quote_opened_by(std::string_view line) {
    const auto [column, dash] = node_start(line);
    if (column < line.size() && is_quote(line[column])) {
        // The item's own value, or a quoted key.
        const std::optional<std::size_t> past = past_yaml_closing_quote(line, column + 1, line[column]);
        if (!past) return dash ? std::optional<OpenedQuote>(OpenedQuote{*dash, line[column]}) : std::nullopt;
        const std::optional<std::size_t> value = value_after_key(line, *past);
        return value ? quote_left_open(line, *value, column) : std::nullopt;
    }
    // A plain key: the quote stands after its colon, never inside it.
    const std::size_t colon = line.find(':', column);
    if (colon == std::string_view::npos || colon == column) return std::nullopt;
    const std::optional<std::size_t> value = value_after_key(line, colon);
    if (!value || line.substr(column, colon - column).find_first_of("'\"") != std::string_view::npos) {
        return std::nullopt;
    }
    return quote_left_open(line, *value, column);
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
    if (continues_with(line)) {
        if (closing_quote_ != '\0' && past_yaml_closing_quote(line, 0, closing_quote_)) reset();
        return;
    }
    reset();
    if (const std::optional<OpenedScalar> opened = scalar_opened_by(line)) {
        parent_indent_ = opened->holder_column;
        keeps_trailing_lines_ = opened->keeps_trailing_lines;
    } else if (const std::optional<OpenedQuote> quoted = quote_opened_by(line)) {
        parent_indent_ = quoted->holder_column;
        closing_quote_ = quoted->quote;
    }
}

bool YamlMultilineScalarSpan::continues_with(std::string_view line) const {
    return open() && leading_spaces(line) > parent_indent_;
}

void YamlMultilineScalarSpan::reset() {
    parent_indent_ = kClosed;
    keeps_trailing_lines_ = false;
    closing_quote_ = '\0';
}

}  // namespace zantibrel

// Following a YAML block scalar from its header line to the line that ends it.

#include "core/text_slicer/yaml_block_scalar_span.hpp"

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

// The column of the node whose value a header after `before` opens: the key
// of "key: |", the last dash of "- |"; nothing where `before` is neither.
std::optional<std::size_t> holder_column(std::string_view before) {
    before = without_properties(trim_end_blanks(before));
    std::size_t column = leading_spaces(before);
    std::optional<std::size_t> dash;
    while (column < before.size() && before[column] == '-' &&
           (column + 1 == before.size() || is_inline_blank(before[column + 1]))) {
        dash = column++;
        while (column < before.size() && is_inline_blank(before[column])) ++column;
    }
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

}  // namespace

void YamlBlockScalarSpan::step(std::string_view line) {
    if (continues_with(line)) return;
    reset();
    if (const std::optional<OpenedScalar> opened = scalar_opened_by(line)) {
        parent_indent_ = opened->holder_column;
        keeps_trailing_lines_ = opened->keeps_trailing_lines;
    }
}

bool YamlBlockScalarSpan::continues_with(std::string_view line) const {
    return open() && leading_spaces(line) > parent_indent_;
}

void YamlBlockScalarSpan::reset() {
    parent_indent_ = kClosed;
    keeps_trailing_lines_ = false;
}

}  // namespace zantibrel

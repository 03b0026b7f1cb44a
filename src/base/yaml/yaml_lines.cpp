// How the lines of a YAML document in block style look.

#include "base/yaml/yaml_lines.hpp"

#include <algorithm>
#include <array>
#include <optional>

namespace zantibrel {

namespace {

bool ends_or_blank_at(std::string_view text, std::size_t at) {
    return at == text.size() || is_yaml_inline_blank(text[at]);
}

// A key's colon at `at`: followed by a blank or the line's end.
bool is_key_colon_at(std::string_view text, std::size_t at) {
    return at < text.size() && text[at] == ':' && ends_or_blank_at(text, at + 1);
}

std::size_t past_blanks(std::string_view text, std::size_t at) {
    while (at < text.size() && is_yaml_inline_blank(text[at])) ++at;
    return at;
}

// A quoted key: the closing quote, then blanks and the key's colon. A
// doubled single quote, or an escaped double one, stands for itself.
bool opens_with_quoted_key(std::string_view content) {
    const char quote = content[0];
    for (std::size_t at = 1; at < content.size(); ++at) {
        if (quote == '"' && content[at] == '\\') {
            ++at;
        } else if (content[at] == quote) {
            if (quote == '\'' && at + 1 < content.size() && content[at + 1] == '\'') {
                ++at;
                continue;
            }
            return is_key_colon_at(content, past_blanks(content, at + 1));
        }
    }
    return false;
}

// An alias as a key ("*base : v"): the alias, blanks, the key's colon.
bool opens_with_alias_key(std::string_view content) {
    const std::size_t name_end = std::min(content.find_first_of(" \t"), content.size());
    return name_end > 1 && is_key_colon_at(content, past_blanks(content, name_end));
}

// Whether a YAML reader takes the byte, opening a node, for an indicator:
// one look in a table, as every line of a document asks it.
bool is_indicator(char c) {
    static constexpr auto kIndicators = [] {
        std::array<bool, 256> table{};
        for (const char indicator : std::string_view("-?:,[]{}#&*!|>'\"%@`")) {
            table[static_cast<unsigned char>(indicator)] = true;
        }
        return table;
    }();
    return kIndicators[static_cast<unsigned char>(c)];
}

bool holds_blanks(std::string_view text) { return text.find_first_of(" \t") != std::string_view::npos; }

// Where a comment opens in a line's text, after a blank; none where none does.
std::size_t comment_start(std::string_view text) {
    const std::size_t space = text.find(" #");
    const std::size_t tab = text.find("\t#");
    return std::min(space, tab);
}

// Whether the text after a key's colon reads as the key's value: a node
// that opens with an indicator, or a plain scalar, which holds no other
// key's colon before its comment.
bool reads_as_a_value(std::string_view value) {
    value = value.substr(past_blanks(value, 0));
    if (value.empty() || is_indicator(value[0])) return true;
    value = value.substr(0, comment_start(value));
    for (std::size_t colon = value.find(':'); colon != std::string_view::npos; colon = value.find(':', colon + 1)) {
        if (is_key_colon_at(value, colon)) return false;
    }
    return true;
}

// The name of a plain key the text opens with: a run without colons, then
// the key's colon; none where the text opens with none. Its first byte is
// none a YAML reader takes for an indicator. A name may hold blanks ("my
// key: 1") as a reader reads it, where no comment stands in it and the rest
// of the line reads as its value: a line of code ("2 const a: Order = { id:
// 1 }") is no entry. (A reader also takes "file.py:42: Error" for a key, but
// a name that holds a colon is a tool's location, not a document's key.)
std::optional<std::string_view> plain_key_name(std::string_view content) {
    if (is_indicator(content[0])) return std::nullopt;
    const std::size_t colon = content.find(':');
    if (!is_key_colon_at(content, colon)) return std::nullopt;
    std::string_view name = content.substr(0, colon);
    while (is_yaml_inline_blank(name.back())) name.remove_suffix(1);
    if (holds_blanks(name) &&
        (comment_start(name) != std::string_view::npos || !reads_as_a_value(content.substr(colon + 1)))) {
        return std::nullopt;
    }
    return name;
}

}  // namespace

std::size_t yaml_indentation(std::string_view line) {
    std::size_t count = 0;
    while (count < line.size() && line[count] == ' ') ++count;
    return count;
}

bool opens_yaml_node(std::string_view line) {
    std::string_view content = line.substr(past_blanks(line, 0));
    // Properties stand before the node they name ("&base k: v", "!!map"),
    // or alone on the line before it.
    while (!content.empty() && (content[0] == '&' || content[0] == '!')) {
        const std::size_t name_end = std::min(content.find_first_of(" \t"), content.size());
        if (name_end == 1) return false;
        content = content.substr(past_blanks(content, name_end));
        if (content.empty()) return true;
    }
    if (content.empty()) return false;
    // A sequence item, a complex key or its value.
    if ((content[0] == '-' || content[0] == '?' || content[0] == ':') && ends_or_blank_at(content, 1)) return true;
    if (content[0] == '\'' || content[0] == '"') return opens_with_quoted_key(content);
    if (content[0] == '*') return opens_with_alias_key(content);
    return plain_key_name(content).has_value();
}

bool opens_yaml_node_by_a_key_holding_blanks(std::string_view line) {
    const std::string_view content = line.substr(past_yaml_properties(line, past_blanks(line, 0)));
    if (content.empty()) return false;
    const std::optional<std::string_view> name = plain_key_name(content);
    return name && holds_blanks(*name);
}

bool goes_on_with_a_yaml_value(std::string_view line) {
    const std::size_t indentation = yaml_indentation(line);
    if (indentation == 0) return false;
    const std::size_t content = past_blanks(line, indentation);
    return (content == line.size() || line[content] != '#') && !opens_yaml_node(line);
}

bool goes_on_with_a_yaml_entry(std::string_view line) {
    if (yaml_indentation(line) > 0) return opens_yaml_node(line);
    return line.starts_with(':') && ends_or_blank_at(line, 1);
}

bool may_stand_at_yaml_margin(std::string_view line) {
    return opens_yaml_node(line) || line.starts_with('#') || line.starts_with('%') || line.starts_with('[') ||
           line.starts_with('{') || is_yaml_document_mark_line(line);
}

bool holds_yaml_content(std::string_view line) {
    const std::size_t content = line.find_first_not_of(" \t\r");
    return content != std::string_view::npos && line[content] != '#';
}

bool is_yaml_document_mark_line(std::string_view line) {
    return (line.starts_with("---") || line.starts_with("...")) && ends_or_blank_at(line, 3);
}

std::size_t past_yaml_properties(std::string_view line, std::size_t at) {
    while (at < line.size() && (line[at] == '&' || line[at] == '!')) {
        at = past_blanks(line, std::min(line.find_first_of(" \t", at), line.size()));
    }
    return at;
}

bool opens_yaml_scalar_document(std::string_view line) {
    if (!line.starts_with("---")) return false;
    const std::size_t at = past_yaml_properties(line, past_blanks(line, 3));
    return at < line.size() && line[at] != '#' && line[at] != '[' && line[at] != '{' && line[at] != '\r';
}

}  // namespace zantibrel

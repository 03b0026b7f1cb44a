#include "plugins/yaml_plugin/unreadable_lines.hpp"

#include <cstddef>
#include <optional>

#include "base/utils/line_rules.hpp"

namespace zantibrel {

namespace {

// Past this length a key stops counting as one for the reader, so longer
// lines are left to it.
constexpr std::size_t kLongestLineRead = 1000;

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// What a line tells of the document around it.
enum class LineReading {
    blank,       // empty, or a comment alone
    plain_text,  // plain text without a value indicator
    plain_key,   // a plain key, with a plain value or none
    list_item,   // a list item or complex key holding plain text
    no_reader,   // a plain key and value followed by another value
                 // indicator, or an alias to an anchor the text never set
    not_plain,   // anything else: from here on nothing is certain
};

bool followed_by_blank(std::string_view text, std::size_t at) { return at >= text.size() || text[at] == ' '; }

// Whether a token beginning here is other than plain text: a quoted or
// block scalar, a flow collection, an anchor, alias, tag, directive or
// reserved character, or an indicator ("- ", "? ", ": ").
bool begins_other_token(std::string_view token) {
    if (std::string_view("|>[]{}\"'&*!%@`#,").find(token.front()) != std::string_view::npos) return true;
    return std::string_view("-?:").find(token.front()) != std::string_view::npos && followed_by_blank(token, 1);
}

constexpr unsigned char kEscape = 0x1B;

// Tabs, carriage returns inside a line and other control bytes are left to
// the reader; the escape of a terminal's colour code is plain text to it.
bool holds_control_byte(std::string_view line) {
    for (const char c : line) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte < 0x20 && byte != kEscape) || byte == 0x7F) return true;
    }
    return false;
}

bool is_document_marker(std::string_view line) {
    return (line.starts_with("---") || line.starts_with("...")) && followed_by_blank(line, 3);
}

std::string_view without_leading_spaces(std::string_view text) {
    const std::size_t start = text.find_first_not_of(' ');
    return start == std::string_view::npos ? std::string_view() : text.substr(start);
}

std::size_t indentation(std::string_view line) { return line.size() - without_leading_spaces(line).size(); }

// The line before its comment: a "#" that opens the line or follows a space.
std::string_view without_comment(std::string_view line) {
    for (std::size_t hash = line.find('#'); hash != std::string_view::npos; hash = line.find('#', hash + 1)) {
        if (hash == 0 || line[hash - 1] == ' ') return line.substr(0, hash);
    }
    return line;
}

// Where the first value indicator of a plain scalar stands: a ":" followed
// by a space or the line's end.
std::optional<std::size_t> value_indicator(std::string_view text) {
    for (std::size_t colon = text.find(':'); colon != std::string_view::npos; colon = text.find(':', colon + 1)) {
        if (followed_by_blank(text, colon + 1)) return colon;
    }
    return std::nullopt;
}

// A value the reader refuses: an alias ("*name") while the text before it
// sets no anchor. Only a value is read so: a line's first token may be the
// continuation of a value begun on the line before.
bool is_unknown_alias(std::string_view token, std::string_view text_before) {
    return token.front() == '*' && text_before.find('&') == std::string_view::npos;
}

// `text` is the whole text, of which `line` is a part.
LineReading read_line(std::string_view line, std::string_view text) {
    if (line.size() > kLongestLineRead || holds_control_byte(line) || is_document_marker(line)) {
        return LineReading::not_plain;
    }
    std::string_view content = without_leading_spaces(without_comment(line));
    if (content.empty()) return LineReading::blank;
    const auto before = [&](std::string_view token) {
        return text.substr(0, static_cast<std::size_t>(token.data() - text.data()));
    };
    // A list item or a complex key may hold a value of any kind after its
    // indicator; the line is followed but never taken as the proof.
    bool after_indicator = false;
    while (content.starts_with("- ") || content.starts_with("? ") || content == "-" || content == "?") {
        content = without_leading_spaces(content.substr(1));
        after_indicator = true;
    }
    if (content.empty()) return LineReading::list_item;
    if (begins_other_token(content)) return LineReading::not_plain;
    const std::optional<std::size_t> key_end = value_indicator(content);
    const LineReading plain = after_indicator ? LineReading::list_item
                              : key_end       ? LineReading::plain_key
                                              : LineReading::plain_text;
    if (!key_end) return plain;
    const std::string_view value = without_leading_spaces(content.substr(*key_end + 1));
    if (value.empty()) return plain;
    if (!after_indicator && is_unknown_alias(value, before(value))) return LineReading::no_reader;
    if (begins_other_token(value)) return LineReading::not_plain;
    if (!value_indicator(value)) return plain;
    return after_indicator ? LineReading::not_plain : LineReading::no_reader;
}

}  // namespace

bool has_line_no_yaml_reader_accepts(std::string_view text) {
    // The document's first node is opened by the first line that is not
    // blank. A plain key opens a mapping, which a line indented less ends
    // (and the reader stops with it); plain text opens a scalar, which runs
    // over the plain lines after it, and a value indicator after it is
    // refused, as a key is never written over several lines. Plain text at
    // the mapping's own column stands where a key goes and is read the same
    // way. A comment ends that scalar, and the reader stops with it.
    std::optional<LineReading> first;
    std::size_t mapping_column = 0;
    bool scalar_open = false;
    // The reader passes over a byte order mark that opens the text.
    for (std::size_t pos = text.starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0;;) {
        const std::optional<LineCut> cut = next_line_dropping_final_cr(text, pos);
        if (!cut) return false;
        pos = cut->next;
        const LineReading reading = read_line(cut->line, text);
        const bool holds_comment = without_comment(cut->line) != cut->line;
        if (scalar_open && holds_comment) return false;
        if (reading == LineReading::blank) continue;
        if (!first) {
            if (reading == LineReading::plain_text && holds_comment) return false;
            first = reading;
            mapping_column = indentation(cut->line);
            if (reading == LineReading::no_reader) return true;
            if (reading != LineReading::plain_key && reading != LineReading::plain_text) return false;
            scalar_open = reading == LineReading::plain_text;
            continue;
        }
        // Only the scalar that opened the text may go on at a line indented
        // less; any other ends with its mapping there.
        const std::size_t column = indentation(cut->line);
        if (column < mapping_column && *first == LineReading::plain_key) return false;
        if (scalar_open) {
            if (reading == LineReading::plain_text) continue;
            return reading == LineReading::plain_key || reading == LineReading::no_reader;
        }
        if (reading == LineReading::not_plain) return false;
        if (reading == LineReading::no_reader) return true;
        scalar_open = reading == LineReading::plain_text && column == mapping_column && !holds_comment;
    }
}

}  // namespace zantibrel

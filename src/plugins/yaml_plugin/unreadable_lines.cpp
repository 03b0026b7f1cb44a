// The quick test that a YAML reader would refuse a text, line by line, before the reader is asked.
#include "plugins/yaml_plugin/unreadable_lines.hpp"

#include <cstddef>
#include <optional>

#include "base/utils/ascii_classes.hpp"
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
    plain_key,   // a plain key, with a plain value, a quoted value closed
                 // on the line, or none
    block_key,   // a plain key whose value is a block scalar ("|", ">-")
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

// A quoted value that closes on its own line with nothing after it: to the
// lines around it, it reads as a plain value does.
bool is_closed_quote(std::string_view value) {
    value = value.substr(0, value.find_last_not_of(' ') + 1);
    if (value.size() < 2 || value.back() != value.front()) return false;
    const std::string_view inside = value.substr(1, value.size() - 2);
    if (value.front() == '"') return inside.find_first_of("\"\\") == std::string_view::npos;
    if (value.front() != '\'') return false;
    // Inside single quotes a quote is written twice.
    for (std::size_t quote = inside.find('\''); quote != std::string_view::npos; quote = inside.find('\'', quote + 2)) {
        if (quote + 1 == inside.size() || inside[quote + 1] != '\'') return false;
    }
    return true;
}

// A block scalar's header is its indicator and its chomping and indentation
// signs, then nothing but spaces and a comment; the reader refuses anything
// else after it. A header that names its indentation is left to the reader.
LineReading read_block_header(std::string_view value) {
    std::size_t at = 1;
    bool names_indentation = false;
    for (; at < value.size() && (value[at] == '+' || value[at] == '-' || is_ascii_digit(value[at])); ++at) {
        names_indentation = names_indentation || is_ascii_digit(value[at]);
    }
    const std::string_view rest = without_leading_spaces(value.substr(at));
    if (rest.empty()) return names_indentation ? LineReading::not_plain : LineReading::block_key;
    return rest.front() == '#' ? LineReading::not_plain : LineReading::no_reader;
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
    if (!after_indicator) {
        if (is_unknown_alias(value, before(value))) return LineReading::no_reader;
        if (is_closed_quote(value)) return LineReading::plain_key;
        if (value.front() == '|' || value.front() == '>') return read_block_header(value);
    }
    if (begins_other_token(value)) return LineReading::not_plain;
    if (!value_indicator(value)) return plain;
    return after_indicator ? LineReading::not_plain : LineReading::no_reader;
}

// A line that ends with a value indicator leaves its value to the lines
// after it, and the reader takes for it even text at its key's column (as it
// may for a list item or a complex key).
bool leaves_value_open(std::string_view line) {
    const std::string_view content = without_comment(line);
    const std::size_t end = content.find_last_not_of(' ');
    return end != std::string_view::npos && content[end] == ':';
}

bool is_blank_line(std::string_view line) { return line.find_first_not_of(' ') == std::string_view::npos; }

// Plain text that may go on over the lines after it.
enum class OpenText {
    none,
    value,             // the text's opening scalar, or a key's value
    where_a_key_goes,  // at a mapping's column, with no key waiting
};

// The lines of a block scalar: those indented past its key's column, all as
// far as the first of them.
class BlockScalarLines {
public:
    explicit BlockScalarLines(std::size_t key_column) : key_column_(key_column) {}

    enum class Fit { inside, after, unsure };

    Fit fit(std::string_view line) {
        if (is_blank_line(line)) return Fit::inside;
        const std::size_t column = indentation(line);
        if (column <= key_column_) return Fit::after;
        if (content_column_ == kNoContentYet) content_column_ = column;
        return column < content_column_ || holds_control_byte(line) ? Fit::unsure : Fit::inside;
    }

private:
    // No line's indentation reaches it.
    static constexpr std::size_t kNoContentYet = std::string_view::npos;

    std::size_t key_column_;
    std::size_t content_column_ = kNoContentYet;
};

}  // namespace

bool has_line_no_yaml_reader_accepts(std::string_view text) {
    // The document's first node is opened by the first line that is not
    // blank. A plain key opens a mapping, which a line indented less ends
    // (and the reader stops with it); plain text opens a scalar, which runs
    // over the plain lines after it, and a value indicator after it is
    // refused, as a key is never written over several lines. A comment ends
    // that scalar, and the reader stops with it. Plain text at the mapping's
    // own column is read the same way: the value of a key before it that
    // waits for one, or else text where a key goes, which a comment after it
    // does not save, as the mapping cannot go on past a key without its
    // value indicator. A block scalar's lines are passed over.
    std::optional<LineReading> first;
    std::size_t mapping_column = 0;
    OpenText open_text = OpenText::none;
    bool value_open = false;
    std::optional<BlockScalarLines> block;
    // The reader passes over a byte order mark that opens the text.
    for (std::size_t pos = text.starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0;;) {
        const std::optional<LineCut> cut = next_line_dropping_final_cr(text, pos);
        if (!cut) return false;
        pos = cut->next;
        if (block) {
            const BlockScalarLines::Fit fit = block->fit(cut->line);
            if (fit == BlockScalarLines::Fit::unsure) return false;
            if (fit == BlockScalarLines::Fit::inside) continue;
            block.reset();
        }
        const LineReading reading = read_line(cut->line, text);
        const bool holds_comment = without_comment(cut->line) != cut->line;
        if (open_text != OpenText::none && holds_comment) return open_text == OpenText::where_a_key_goes;
        if (reading == LineReading::blank) continue;
        const std::size_t column = indentation(cut->line);
        if (!first) {
            if (reading == LineReading::plain_text && holds_comment) return false;
            if (reading == LineReading::no_reader) return true;
            first = reading == LineReading::block_key ? LineReading::plain_key : reading;
            mapping_column = column;
            if (*first != LineReading::plain_key && *first != LineReading::plain_text) return false;
            if (reading == LineReading::plain_text) open_text = OpenText::value;
            if (reading == LineReading::block_key) block.emplace(column);
            value_open = leaves_value_open(cut->line);
            continue;
        }
        // Only the scalar that opened the text may go on at a line indented
        // less; any other ends with its mapping there.
        if (column < mapping_column && *first == LineReading::plain_key) return false;
        if (open_text != OpenText::none) {
            if (reading == LineReading::plain_text) continue;
            return reading == LineReading::plain_key || reading == LineReading::block_key ||
                   reading == LineReading::no_reader;
        }
        if (reading == LineReading::not_plain) return false;
        if (reading == LineReading::no_reader) return true;
        if (reading == LineReading::block_key) block.emplace(column);
        if (reading == LineReading::plain_text && column == mapping_column) {
            if (!value_open && holds_comment) return true;
            if (!holds_comment) open_text = value_open ? OpenText::value : OpenText::where_a_key_goes;
        }
        value_open = reading == LineReading::list_item || leaves_value_open(cut->line);
    }
}

}  // namespace zantibrel

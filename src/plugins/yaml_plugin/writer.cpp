// The YAML writer of the plugin: a compacted document in block style, each value in the style it was read in.
#include <array>
#include <optional>

#include "base/yaml/yaml_multiline_scalar_span.hpp"
#include "plugins/yaml_plugin/draft.hpp"

namespace zantibrel {

namespace {

constexpr std::size_t kIndentStep = 2;
constexpr std::string_view kCoreTagPrefix = "tag:yaml.org,2002:";

// Line breaks of Unicode that a YAML reader folds inside a quoted scalar.
constexpr std::array<std::pair<std::string_view, std::string_view>, 3> kUnicodeBreaks = {{
    {"\xC2\x85", "\\N"},
    {"\xE2\x80\xA8", "\\L"},
    {"\xE2\x80\xA9", "\\P"},
}};

bool is_control_byte(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return (byte < 0x20 && c != '\t') || byte == 0x7F;
}

// The Unicode line break that opens the text at `at`, if any.
const std::pair<std::string_view, std::string_view>* unicode_break_at(std::string_view text, std::size_t at) {
    for (const auto& entry : kUnicodeBreaks) {
        if (text.substr(at).starts_with(entry.first)) return &entry;
    }
    return nullptr;
}

// A text that stands on one line of printable characters.
bool is_one_printable_line(std::string_view text) {
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (is_control_byte(text[at]) || unicode_break_at(text, at) != nullptr) return false;
    }
    return true;
}

void append_escaped_byte(std::string& out, char c) {
    static constexpr std::string_view kHexDigits = "0123456789ABCDEF";
    const auto byte = static_cast<unsigned char>(c);
    switch (c) {
        case '\n':
            out += "\\n";
            return;
        case '\t':
            out += "\\t";
            return;
        case '\r':
            out += "\\r";
            return;
        default:
            out += "\\x";
            out.push_back(kHexDigits[byte >> 4]);
            out.push_back(kHexDigits[byte & 0xF]);
    }
}

void append_double_quoted(std::string& out, std::string_view text) {
    out.push_back('"');
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char c = text[at];
        if (const auto* line_break = unicode_break_at(text, at)) {
            out += line_break->second;
            at += line_break->first.size() - 1;
        } else if (c == '"' || c == '\\') {
            out.push_back('\\');
            out.push_back(c);
        } else if (is_control_byte(c) || c == '\t') {
            append_escaped_byte(out, c);
        } else {
            out.push_back(c);
        }
    }
    out.push_back('"');
}

void append_single_quoted(std::string& out, std::string_view text) {
    out.push_back('\'');
    for (const char c : text) {
        if (c == '\'') out.push_back('\'');
        out.push_back(c);
    }
    out.push_back('\'');
}

// A one-line scalar: plain as read, single-quoted where the text fits on a
// line, double-quoted (escaped) otherwise.
void append_flow_scalar(std::string& out, std::string_view text, ScalarStyle style) {
    if (style == ScalarStyle::plain) {
        out += text;
    } else if (style == ScalarStyle::single_quoted && is_one_printable_line(text)) {
        append_single_quoted(out, text);
    } else {
        append_double_quoted(out, text);
    }
}

// The lines of a block scalar's body hold printable characters, end in no
// blank (the restore may take trailing blanks off) and the first does not
// open with a space (its indentation would need to be named). A folded body
// has no line that opens with a blank (such lines are not folded) and does
// not open with a line break.
bool block_body_fits(std::string_view body, ScalarStyle style) {
    if (body.empty() || body.front() == ' ') return false;
    if (style == ScalarStyle::folded && body.front() == '\n') return false;
    std::size_t line_start = 0;
    for (std::size_t at = 0; at <= body.size(); ++at) {
        if (at < body.size() && body[at] != '\n') {
            if (is_control_byte(body[at]) || unicode_break_at(body, at) != nullptr) return false;
            continue;
        }
        if (at > line_start) {
            const char last = body[at - 1];
            const char first = body[line_start];
            if (last == ' ' || last == '\t') return false;
            if (style == ScalarStyle::folded && (first == ' ' || first == '\t')) return false;
        }
        line_start = at + 1;
    }
    return true;
}

// A folded scalar's reader turns a single line break into a space and keeps
// each further one: k line feeds in a row are written as k + 1.
std::string unfolded(std::string_view body) {
    std::string text;
    for (std::size_t at = 0; at < body.size(); ++at) {
        text.push_back(body[at]);
        if (body[at] == '\n' && (at == 0 || body[at - 1] != '\n')) text.push_back('\n');
    }
    return text;
}

// A literal or folded scalar with its chomping sign: "-" where the text ends
// without a line feed, none where it ends with one, "+" where with more.
// False where the body cannot stand as a block.
bool append_block_scalar(std::string& out, std::string_view text, ScalarStyle style, std::size_t indent) {
    const std::size_t body_end = text.find_last_not_of('\n');
    if (body_end == std::string_view::npos) return false;
    const std::string_view body = text.substr(0, body_end + 1);
    const std::size_t final_breaks = text.size() - body.size();
    if (!block_body_fits(body, style)) return false;
    out.push_back(style == ScalarStyle::literal ? '|' : '>');
    if (final_breaks == 0) out.push_back('-');
    if (final_breaks > 1) out.push_back('+');
    out.push_back('\n');
    const std::string lines = style == ScalarStyle::folded ? unfolded(body) : std::string(body);
    std::size_t line_start = 0;
    for (std::size_t at = 0; at <= lines.size(); ++at) {
        if (at < lines.size() && lines[at] != '\n') continue;
        if (at > line_start) out.append(indent, ' ').append(lines, line_start, at - line_start);
        out.push_back('\n');
        line_start = at + 1;
    }
    out.append(final_breaks > 1 ? final_breaks - 1 : 0, '\n');
    return true;
}

bool has_explicit_tag(const YamlDraft& value) { return !value.tag.empty() && value.tag != "?" && value.tag != "!"; }

void append_tag(std::string& out, const std::string& tag) {
    if (std::string_view(tag).starts_with(kCoreTagPrefix)) {
        out += "!!";
        out.append(tag, kCoreTagPrefix.size());
    } else if (tag.starts_with('!')) {
        out += tag;
    } else {
        out += "!<" + tag + ">";
    }
}

bool is_empty_collection(const YamlDraft& value) {
    return value.kind != YamlDraft::Kind::null && value.kind != YamlDraft::Kind::scalar && value.members.empty();
}

// Where a value stands: after a key's colon or after a sequence's dash.
enum class Owner { key, dash };

class DraftWriter {
public:
    std::string out;

    bool write_collection(const YamlDraft& collection, std::size_t column, bool line_open) {
        return collection.kind == YamlDraft::Kind::mapping ? write_mapping(collection, column, line_open)
                                                           : write_sequence(collection, column, line_open);
    }

private:
    bool write_mapping(const YamlDraft& mapping, std::size_t column, bool line_open) {
        for (std::size_t at = 0; at + 1 < mapping.members.size(); at += 2) {
            if (at > 0 || !line_open) out.append(column, ' ');
            if (!write_key(mapping.members[at])) return false;
            out.push_back(':');
            if (!write_after_indicator(mapping.members[at + 1], column, Owner::key)) return false;
        }
        return true;
    }

    bool write_sequence(const YamlDraft& sequence, std::size_t column, bool line_open) {
        for (std::size_t at = 0; at < sequence.members.size(); ++at) {
            if (at > 0 || !line_open) out.append(column, ' ');
            out.push_back('-');
            if (!write_after_indicator(sequence.members[at], column, Owner::dash)) return false;
        }
        return true;
    }

    // A key stands on its line: a null, or a scalar in a one-line style.
    bool write_key(const YamlDraft& key) {
        if (key.kind == YamlDraft::Kind::null) {
            out.push_back('~');
            return true;
        }
        if (key.kind != YamlDraft::Kind::scalar) return false;
        if (has_explicit_tag(key)) {
            append_tag(out, key.tag);
            out.push_back(' ');
        }
        const bool block = key.style == ScalarStyle::literal || key.style == ScalarStyle::folded;
        append_flow_scalar(out, key.text, block ? ScalarStyle::double_quoted : key.style);
        return true;
    }

    // The column of a collection under its owner's indicator: the one it
    // was read at where that nests it under the owner, else one step in. A
    // sequence may stand at its key's own column.
    static std::size_t nested_column(const YamlDraft& collection, std::size_t owner_column, Owner owner) {
        const bool may_share_column = owner == Owner::key && collection.kind == YamlDraft::Kind::sequence;
        const std::size_t read_at = collection.column;
        if (read_at != YamlDraft::kNoColumn &&
            (read_at > owner_column || (may_share_column && read_at == owner_column))) {
            return read_at;
        }
        return owner_column + kIndentStep;
    }

    bool write_after_indicator(const YamlDraft& value, std::size_t owner_column, Owner owner) {
        const bool tagged = has_explicit_tag(value);
        if (tagged) {
            out.push_back(' ');
            append_tag(out, value.tag);
        }
        // A null is written as nothing: the lines that follow the slice in
        // the input, past a blank line, may be its value there.
        if (value.kind == YamlDraft::Kind::null) {
            out.push_back('\n');
            return true;
        }
        if (value.kind == YamlDraft::Kind::scalar) {
            out.push_back(' ');
            const std::size_t indent = owner_column + kIndentStep;
            const bool block = value.style == ScalarStyle::literal || value.style == ScalarStyle::folded;
            if (block && append_block_scalar(out, value.text, value.style, indent)) return true;
            append_flow_scalar(out, value.text, block ? ScalarStyle::double_quoted : value.style);
            out.push_back('\n');
            return true;
        }
        if (is_empty_collection(value)) {
            out += value.kind == YamlDraft::Kind::mapping ? " {}\n" : " []\n";
            return true;
        }
        const std::size_t column = nested_column(value, owner_column, owner);
        // After a dash the collection opens on the dash's line, unless a tag
        // stands there.
        if (owner == Owner::dash && !tagged) {
            out.append(column - owner_column - 1, ' ');
            return write_collection(value, column, true);
        }
        out.push_back('\n');
        return write_collection(value, column, false);
    }
};

// Where the scalar read at `position` opens, past its anchor and tag, each
// a word and its blanks.
std::size_t scalar_start(std::string_view text, std::size_t position) {
    std::size_t at = position;
    while (at < text.size() && (text[at] == '&' || text[at] == '!')) {
        while (at < text.size() && text[at] != ' ' && text[at] != '\t' && text[at] != '\n') ++at;
        while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
    }
    return at;
}

}  // namespace

ScalarStyle scalar_style_at(std::string_view text, std::size_t position) {
    const std::size_t at = scalar_start(text, position);
    if (at >= text.size()) return ScalarStyle::double_quoted;
    switch (text[at]) {
        case '\'':
            return ScalarStyle::single_quoted;
        case '"':
            return ScalarStyle::double_quoted;
        case '|':
            return ScalarStyle::literal;
        case '>':
            return ScalarStyle::folded;
        default:
            return ScalarStyle::plain;
    }
}

bool is_misread_at(std::string_view text, std::size_t position) {
    const std::size_t at = scalar_start(text, position);
    if (at >= text.size()) return false;
    if (text[at] == '\'' || text[at] == '"') {
        const std::optional<std::size_t> past = past_yaml_closing_quote(text, at + 1, text[at]);
        return text.substr(at, past.value_or(text.size()) - at).find('\n') != std::string_view::npos;
    }
    if (text[at] != '>') return false;
    // The header's indicators: a chomping and an indentation one, either first.
    const std::string_view indicators = text.substr(at + 1, 2);
    return indicators.find('+') != std::string_view::npos;
}

bool written_verbatim(std::string_view text, ScalarStyle style) {
    if (style == ScalarStyle::plain) return true;
    if (style == ScalarStyle::literal || style == ScalarStyle::folded) return false;
    std::string written;
    append_flow_scalar(written, text, style);
    return written.size() == text.size() + 2 && std::string_view(written).substr(1, text.size()) == text;
}

std::optional<std::string> write_yaml_draft(const YamlDraft& document, DocumentFrame frame) {
    DraftWriter writer;
    if (has_explicit_tag(document)) {
        writer.out += "--- ";
        append_tag(writer.out, document.tag);
        writer.out.push_back('\n');
    } else if (frame.opens_with_start_line) {
        writer.out += "---\n";
    }
    const std::size_t column = document.column == YamlDraft::kNoColumn ? 0 : document.column;
    if (!writer.write_collection(document, column, false)) return std::nullopt;
    if (frame.closes_with_end_line) writer.out += "...\n";
    return std::move(writer.out);
}

}  // namespace zantibrel

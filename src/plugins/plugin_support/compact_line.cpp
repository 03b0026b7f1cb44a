// Compact "$XX|field|field" lines: formatting them, escaping their fields, and reading them back.
#include "plugins/plugin_support/compact_line.hpp"

#include "base/utils/text_search.hpp"
#include "base/utils/thread_stop_check.hpp"

namespace zantibrel {

namespace {

// The text after "tag|", or an empty view for the tag alone; empty when the
// line does not carry the tag.
std::optional<std::string_view> fields_text(std::string_view line, std::string_view tag) {
    // The prefix alone is not enough: with the tag "$X", the line "$XY|a" passes this test and is
    // refused below, since "Y" is not a bar.
    if (!line.starts_with(tag)) return std::nullopt;
    line.remove_prefix(tag.size());
    // The tag alone and "tag|" both give an empty view. Callers tell them apart by comparing the
    // line's size with the tag's: the first has no fields, the second one empty field.
    if (line.empty()) return line;
    if (line.front() != '|') return std::nullopt;
    return line.substr(1);
}

// A backslash is not among these bytes, as the unescaped form gives it no meaning.
bool breaks_fields(std::string_view field) { return find_first_byte_of(field, "|\n\r") != std::string_view::npos; }

// The character an escape stands for, or 0 for an escape never written.
char unescaped(char escape) {
    // 0 can serve as the refusal because no escape handled here stands for a NUL character.
    switch (escape) {
        case '\\':
            return '\\';
        case '|':
            return '|';
        case 'n':
            return '\n';
        case 'r':
            return '\r';
        default:
            return 0;
    }
}

}  // namespace

bool carries_tag(std::string_view line, std::string_view tag) { return fields_text(line, tag).has_value(); }

std::optional<std::vector<std::string_view>> parse_compact_line(std::string_view line, std::string_view tag,
                                                                std::size_t max_fields) {
    auto rest = fields_text(line, tag);
    if (!rest) return std::nullopt;
    std::vector<std::string_view> fields;
    if (line.size() == tag.size()) return fields;
    for (;;) {
        // A line of millions of fields is long work.
        stop_if_asked_now_and_then();
        // Once only one field is left to fill, no bar is looked for and the rest goes into it:
        // with `max_fields` 2, "$X|a|b|c" gives "a" and "b|c". A limit of 0 acts as 1.
        const std::size_t bar = fields.size() + 1 < max_fields ? rest->find('|') : std::string_view::npos;
        fields.push_back(rest->substr(0, bar));
        if (bar == std::string_view::npos) return fields;
        rest->remove_prefix(bar + 1);
    }
}

bool read_first_compact_fields(std::string_view line, std::string_view tag, std::span<std::string_view> fields) {
    auto rest = fields_text(line, tag);
    if (!rest) return false;
    // The bare tag has no fields, so it satisfies only a caller that asks for none.
    if (line.size() == tag.size()) return fields.empty();
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const std::size_t bar = rest->find('|');
        fields[i] = rest->substr(0, bar);
        // The text ended with this field, which is enough only if it was the last one asked for:
        // "$X|a|b" fills two fields but fails for three.
        if (bar == std::string_view::npos) return i + 1 == fields.size();
        rest->remove_prefix(bar + 1);
    }
    // Further fields may follow the ones asked for; they are ignored.
    return true;
}

bool read_compact_fields_with_rest(std::string_view line, std::string_view tag, std::span<std::string_view> fields) {
    auto rest = fields_text(line, tag);
    if (!rest) return false;
    // Asking for no fields succeeds on the bare tag only. Returning here also keeps the code below
    // from calling back() on an empty span.
    if (line.size() == tag.size() || fields.empty()) return line.size() == tag.size() && fields.empty();
    // Each field but the last must be followed by a bar: for two fields, "$X|a" fails and
    // "$X|a|b|c" gives "a" and "b|c".
    for (std::size_t i = 0; i + 1 < fields.size(); ++i) {
        const std::size_t bar = rest->find('|');
        if (bar == std::string_view::npos) return false;
        fields[i] = rest->substr(0, bar);
        rest->remove_prefix(bar + 1);
    }
    fields.back() = *rest;
    return true;
}

std::optional<std::string> format_compact_line(std::string_view tag, std::span<const std::string_view> fields) {
    std::string out(tag);
    for (const std::string_view field : fields) {
        // One unfit field refuses the whole line, and what was built so far is dropped. The tag
        // itself is not checked.
        if (breaks_fields(field)) return std::nullopt;
        out += '|';
        out += field;
    }
    return out;
}

std::string escape_compact_field(std::string_view field) {
    std::string out;
    out.reserve(field.size());
    for (const char c : field) {
        // The backslash must be doubled as well: a field ending in one would otherwise turn the
        // separator after it into an escaped bar and merge two fields.
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '|':
                out += "\\|";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                out += c;
        }
    }
    return out;
}

std::string format_escaped_compact_line(std::string_view tag, std::span<const std::string_view> fields) {
    std::string out(tag);
    for (const std::string_view field : fields) {
        out += '|';
        out += escape_compact_field(field);
    }
    return out;
}

std::optional<std::vector<std::string>> parse_escaped_compact_line(std::string_view line, std::string_view tag) {
    const auto rest = fields_text(line, tag);
    if (!rest) return std::nullopt;
    std::vector<std::string> fields;
    if (line.size() == tag.size()) return fields;
    // The first field is opened before the loop and each bare bar opens the next, so "$X|" gives
    // one empty field and "$X|a|" gives "a" and an empty one.
    fields.emplace_back();
    for (std::size_t i = 0; i < rest->size(); ++i) {
        const char c = (*rest)[i];
        if (c == '|') {
            fields.emplace_back();
        } else if (c != '\\') {
            fields.back() += c;
        } else {
            // Stepping `i` past the escaped character keeps an escaped bar from being read as a
            // separator. A backslash at the end of the line has nothing to escape and refuses the
            // line.
            const char escaped = i + 1 < rest->size() ? unescaped((*rest)[++i]) : 0;
            if (escaped == 0) return std::nullopt;
            fields.back() += escaped;
        }
    }
    return fields;
}

}  // namespace zantibrel

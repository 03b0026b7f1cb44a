// Combined and common log lines read into their groups, byte by byte where the line is ASCII.
#include "plugins/web_log_plugin/common_log_line.hpp"

#include <algorithm>

#include "base/utils/ascii_classes.hpp"
#include "plugins/web_log_plugin/field_runs.hpp"
#include "plugins/web_log_plugin/parser_dialects.hpp"

namespace zantibrel::web_log {

namespace {

// Capturing groups costs RE2 its slow matcher on a pattern of Unicode
// classes (tens of microseconds a line). An ASCII line is read byte by byte
// instead: each field of these patterns ends where its own class stops, so
// the first way through is the only one and the groups come out as the
// pattern's. A line with any other byte goes to the pattern.

class Cursor {
public:
    explicit Cursor(std::string_view text) : text_(text) {}

    bool at_end() const { return pos_ == text_.size(); }
    std::string_view rest() const { return text_.substr(pos_); }

    // The longest run of the class from the cursor, possibly empty. The
    // class is a template argument so that its test is inlined in the loop.
    template <bool (*Member)(char)>
    std::string_view run() {
        const std::size_t start = pos_;
        pos_ = run_end<Member>(start);
        return text_.substr(start, pos_ - start);
    }
    // The run up to the next `stop` byte, or to the end: a plain byte search,
    // for the long quoted and bracketed fields.
    std::string_view run_to(char stop) {
        const std::size_t start = pos_;
        pos_ = std::min(text_.find(stop, pos_), text_.size());
        return text_.substr(start, pos_ - start);
    }
    // The same, for a class whose run a scan of its own finds (field_runs).
    bool some_scanned(std::size_t (*scan)(std::string_view, std::size_t), std::string_view& out) {
        const std::size_t start = pos_;
        pos_ = scan(text_, start);
        out = text_.substr(start, pos_ - start);
        return !out.empty();
    }
    template <bool (*Member)(char)>
    bool some(std::string_view& out) {
        out = run<Member>();
        return !out.empty();
    }
    bool some_to(char stop, std::string_view& out) {
        out = run_to(stop);
        return !out.empty();
    }
    // Mostly a single blank: a loop of its own, small enough to be inlined
    // at each of the many places a line reads one.
    bool spaces() {
        const std::size_t start = pos_;
        pos_ = run_end<is_ascii_space>(start);
        return pos_ != start;
    }
    bool literal(char c) {
        if (pos_ >= text_.size() || text_[pos_] != c) return false;
        ++pos_;
        return true;
    }

private:
    // Where the run of the class from `from` ends. The scan keeps its place
    // in a local: a byte read may alias the cursor itself, and a member
    // would be stored and read back at every byte.
    template <bool (*Member)(char)>
    std::size_t run_end(std::size_t from) const {
        const std::string_view text = text_;
        std::size_t at = from;
        while (at < text.size() && Member(text[at])) ++at;
        return at;
    }

    std::string_view text_;
    std::size_t pos_ = 0;
};

// `\s+(?P<proto>[^"]+)"`: the text before the next quote holds the blanks
// and at least one character more.
bool skip_protocol(Cursor& cursor) { return cursor.run_to('"').size() >= 2 && cursor.literal('"'); }

// `\d+|-`; what follows must be white space or the end, which the caller reads.
bool read_bytes(Cursor& cursor, std::string_view& bytes) {
    bytes = cursor.run<is_ascii_digit>();
    if (!bytes.empty()) return true;
    bytes = cursor.rest().substr(0, 1);
    return cursor.literal('-');
}

bool read_common_part(Cursor& cursor, CommonLogFields& fields) {
    std::string_view ident, user;
    return cursor.some_scanned(address_run_end, fields.ip) && cursor.spaces() &&
           cursor.some<is_non_space_byte>(ident) && cursor.spaces() && cursor.some<is_non_space_byte>(user) &&
           cursor.spaces() && cursor.literal('[') && cursor.some_to(']', fields.time) && cursor.literal(']') &&
           cursor.spaces() && cursor.literal('"') && cursor.some<is_ascii_upper>(fields.method) && cursor.spaces() &&
           cursor.some_scanned(non_space_run_end, fields.path) && skip_protocol(cursor) && cursor.spaces() &&
           cursor.some<is_ascii_digit>(fields.status) && fields.status.size() == 3 && cursor.spaces() &&
           read_bytes(cursor, fields.bytes);
}

bool read_quoted(Cursor& cursor, std::string_view& out) {
    if (!cursor.literal('"')) return false;
    out = cursor.run_to('"');
    return cursor.literal('"');
}

// `(?:\s+(?P<tail>.*))?$`: nothing, or white space and a rest without a
// line feed.
bool read_tail(Cursor& cursor, CommonLogFields& fields) {
    if (cursor.at_end()) return true;
    if (!cursor.spaces()) return false;
    const std::string_view rest = cursor.rest();
    if (rest.find('\n') != std::string_view::npos) return false;
    fields.tail = rest;
    return true;
}

std::optional<CommonLogFields> read_ascii(std::string_view line, bool combined) {
    Cursor cursor(line);
    CommonLogFields fields;
    if (!read_common_part(cursor, fields)) return std::nullopt;
    if (combined && !(cursor.spaces() && read_quoted(cursor, fields.referer) && cursor.spaces() &&
                      read_quoted(cursor, fields.ua))) {
        return std::nullopt;
    }
    if (!read_tail(cursor, fields)) return std::nullopt;
    return fields;
}

// Both patterns open with an address character; in its Unicode meaning the
// class also takes digits of other scripts, which begin with a byte past ASCII.
bool may_open_with_address(std::string_view line) {
    return line.empty() || is_past_ascii(line.front()) || is_address_byte(line.front());
}

std::optional<CommonLogFields> read_line(std::string_view line, bool combined) {
    if (!may_open_with_address(line)) return std::nullopt;
    if (is_ascii_text(line)) return read_ascii(line, combined);
    const AccessPatterns& patterns = access_patterns();
    return capture_common_log_fields(combined ? patterns.combined() : patterns.common(), line, combined);
}

}  // namespace

std::optional<CommonLogFields> capture_common_log_fields(const NamedPattern& pattern, std::string_view line,
                                                         bool combined) {
    const auto match = pattern.match(line);
    if (!match) return std::nullopt;
    CommonLogFields fields;
    fields.ip = match->text("ip");
    fields.time = match->text("time");
    fields.method = match->text("method");
    fields.path = match->text("path");
    fields.status = match->text("status");
    fields.bytes = match->text("bytes");
    if (combined) {
        fields.referer = match->text("referer");
        fields.ua = match->text("ua");
    }
    fields.tail = match->group("tail");
    return fields;
}

std::optional<CommonLogFields> read_combined_line(std::string_view line) { return read_line(line, true); }

CombinedReading read_combined_reading(std::string_view line) {
    // Both patterns quote the request.
    if (line.find('"') == std::string_view::npos) return {line, std::nullopt};
    return {line, read_combined_line(line)};
}

bool reads_same_text(const CombinedReading& reading, std::string_view text) {
    return reading.line.data() == text.data() && reading.line.size() == text.size();
}

std::optional<CommonLogFields> read_combined_line(std::string_view line, const CombinedReading* known) {
    return known && reads_same_text(*known, line) ? known->fields : read_combined_line(line);
}

std::optional<CommonLogFields> read_common_line(std::string_view line) { return read_line(line, false); }

}  // namespace zantibrel::web_log

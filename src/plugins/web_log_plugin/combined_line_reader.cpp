#include "plugins/web_log_plugin/combined_line_reader.hpp"

#include <cstddef>

#include "core/utils/regex.hpp"
#include "plugins/web_log_plugin/parser_dialects.hpp"

namespace zantibrel::web_log {

namespace {

bool is_space(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_address_char(char c) {
    return is_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F') || c == ':' || c == '.';
}
bool is_upper(char c) { return c >= 'A' && c <= 'Z'; }
bool is_ascii(std::string_view text) {
    for (const char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    }
    return true;
}

// A cursor over an ASCII line. Every part of the pattern ends where its own
// class of bytes ends, so the first way through is the only one; the one
// exception (the protocol) is handled where it stands.
class Cursor {
public:
    explicit Cursor(std::string_view line) : line_(line) {}

    std::size_t pos() const { return pos_; }
    bool at_end() const { return pos_ == line_.size(); }
    bool take(char c) {
        if (at_end() || line_[pos_] != c) return false;
        ++pos_;
        return true;
    }
    // The run of bytes that `member` accepts from here, possibly empty.
    template <class Member>
    std::string_view run(Member member) {
        const std::size_t begin = pos_;
        while (!at_end() && member(line_[pos_])) ++pos_;
        return line_.substr(begin, pos_ - begin);
    }
    std::string_view run_until(char stop) {
        return run([stop](char c) { return c != stop; });
    }
    std::size_t skip_spaces() { return run(is_space).size(); }
    std::string_view non_spaces() {
        return run([](char c) { return !is_space(c); });
    }
private:
    std::string_view line_;
    std::size_t pos_ = 0;
};

std::optional<CombinedFields> read_ascii_combined(std::string_view line) {
    Cursor at(line);
    CombinedFields f;
    f.ip = at.run(is_address_char);
    if (f.ip.empty() || at.skip_spaces() == 0) return std::nullopt;
    if (at.non_spaces().empty() || at.skip_spaces() == 0) return std::nullopt;  // ident
    if (at.non_spaces().empty() || at.skip_spaces() == 0) return std::nullopt;  // user
    if (!at.take('[')) return std::nullopt;
    f.time = at.run_until(']');
    if (f.time.empty() || !at.take(']') || at.skip_spaces() == 0 || !at.take('"')) return std::nullopt;
    f.method = at.run(is_upper);
    if (f.method.empty() || at.skip_spaces() == 0) return std::nullopt;
    f.path = at.non_spaces();
    if (f.path.empty()) return std::nullopt;
    // The spaces before the protocol, which runs to the next quote: when a
    // quote follows them at once, the pattern lends the protocol their last
    // space, so two are needed.
    const std::size_t spaces = at.skip_spaces();
    const std::string_view proto = at.run_until('"');
    if (spaces == 0 || (proto.empty() && spaces < 2) || !at.take('"')) return std::nullopt;
    if (at.skip_spaces() == 0) return std::nullopt;
    f.status = at.run(is_digit);
    if (f.status.size() != 3 || at.skip_spaces() == 0) return std::nullopt;
    const std::size_t bytes_begin = at.pos();
    f.bytes = at.take('-') ? line.substr(bytes_begin, 1) : at.run(is_digit);
    if (f.bytes.empty() || at.skip_spaces() == 0 || !at.take('"')) return std::nullopt;
    f.referer = at.run_until('"');
    if (!at.take('"') || at.skip_spaces() == 0 || !at.take('"')) return std::nullopt;
    f.ua = at.run_until('"');
    if (!at.take('"')) return std::nullopt;
    // Nothing more, or spaces and a tail of any bytes but a line feed.
    if (at.at_end()) return f;
    if (at.skip_spaces() == 0) return std::nullopt;
    if (line.find('\n', at.pos()) != std::string_view::npos) return std::nullopt;
    return f;
}

struct CombinedGroups {
    int ip, time, method, path, status, bytes, referer, ua;
};

const CombinedGroups& combined_groups() {
    static const CombinedGroups groups = [] {
        const Regex& regex = combined_pattern();
        return CombinedGroups{regex.group_index("ip"),      regex.group_index("time"),   regex.group_index("method"),
                              regex.group_index("path"),    regex.group_index("status"), regex.group_index("bytes"),
                              regex.group_index("referer"), regex.group_index("ua")};
    }();
    return groups;
}

std::string_view group(const RegexMatch& match, int index) { return match.groups[index].value_or(""); }

}  // namespace

std::optional<CombinedFields> match_combined_line(std::string_view line) {
    const auto match = combined_pattern().find(line);
    if (!match) return std::nullopt;
    const CombinedGroups& g = combined_groups();
    return CombinedFields{group(*match, g.ip),     group(*match, g.time),    group(*match, g.method),
                          group(*match, g.path),   group(*match, g.status),  group(*match, g.bytes),
                          group(*match, g.referer), group(*match, g.ua)};
}

std::optional<CombinedFields> read_combined_line(std::string_view line) {
    if (!is_ascii(line)) return match_combined_line(line);
    return read_ascii_combined(line);
}

}  // namespace zantibrel::web_log

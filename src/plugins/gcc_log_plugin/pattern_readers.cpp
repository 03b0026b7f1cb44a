// gcc_log's hand-written readers of include paths and ninja steps.

#include "plugins/gcc_log_plugin/pattern_readers.hpp"

#include <algorithm>

#include "core/path_compressor/path_token.hpp"
#include "base/utils/ascii_classes.hpp"
#include "base/utils/class_free_text.hpp"
#include "plugins/gcc_log_plugin/patterns.hpp"

namespace zantibrel::gcc_log {

namespace {

constexpr std::size_t kNone = std::string_view::npos;

bool has_at(std::string_view text, std::size_t pos, char c) { return pos < text.size() && text[pos] == c; }

// Where the path group ends when it begins at `pos`: "C:\" or "/" or "."
// and then path components.
std::size_t ascii_include_path_end(std::string_view text, std::size_t pos) {
    if (pos >= text.size()) return kNone;
    if (is_ascii_letter(text[pos]) && has_at(text, pos + 1, ':') && has_at(text, pos + 2, '\\')) {
        if (const std::size_t end = ascii_path_components_end(text, pos + 3); end != kNone) return end;
    }
    if (text[pos] == '/' || text[pos] == '.') return ascii_path_components_end(text, pos + 1);
    return kNone;
}

// Where a match that begins at `pos` ends: "-I" or "-L", else one blank,
// tab, parenthesis or quote, before the path.
std::size_t ascii_include_match_end_at(std::string_view text, std::size_t pos) {
    const char c = text[pos];
    if (c == '-') {
        if (!has_at(text, pos + 1, 'I') && !has_at(text, pos + 1, 'L')) return kNone;
        return ascii_include_path_end(text, pos + 2);
    }
    if (c == ' ' || c == '\t' || c == '(' || c == '"' || c == '\'') return ascii_include_path_end(text, pos + 1);
    return kNone;
}

// The first "/", "." or ":" at or after `pos`, or the text's size.
std::size_t path_anchor_from(std::string_view text, std::size_t pos) {
    while (pos < text.size() && text[pos] != '/' && text[pos] != '.' && text[pos] != ':') ++pos;
    return pos;
}

std::size_t digits_end(std::string_view text, std::size_t pos) {
    while (pos < text.size() && is_ascii_digit(text[pos])) ++pos;
    return pos;
}

std::optional<NinjaStep> read_ascii_ninja_step(std::string_view text) {
    if (text.empty() || text[0] != '[') return std::nullopt;
    const std::size_t done = digits_end(text, 1);
    if (done == 1 || !has_at(text, done, '/')) return std::nullopt;
    const std::size_t total = digits_end(text, done + 1);
    if (total == done + 1 || !has_at(text, total, ']')) return std::nullopt;
    const std::size_t blanks = total + 1;
    std::size_t message = blanks;
    message = ascii_spaces_end(text, message);
    // The blanks take all they can and leave the message at least one
    // character; the message runs to the end without a line feed.
    if (message == text.size()) message = text.size() - 1;
    if (message <= blanks) return std::nullopt;
    if (text.find('\n', message) != kNone) return std::nullopt;
    return NinjaStep{text.substr(1, total - 1), text.substr(message)};
}

// A byte that ends the file group.
bool ends_file(char c) { return c == ':' || c == '\n' || c == '[' || c == ']'; }

std::size_t file_end(std::string_view text, std::size_t pos) {
    while (pos < text.size() && !ends_file(text[pos])) ++pos;
    return pos;
}

// What follows the file group, from the ':' at `pos`: each part ends where
// its own class stops, so the first way through is the only one.
std::optional<GccDiagnostic> ascii_diagnostic_after_file(std::string_view text, std::size_t file_begin,
                                                         std::size_t pos) {
    static constexpr std::string_view kLevels[] = {"error", "warning", "note", "fatal error"};
    if (!has_at(text, pos, ':')) return std::nullopt;
    const std::size_t line_end = digits_end(text, pos + 1);
    if (line_end == pos + 1 || !has_at(text, line_end, ':')) return std::nullopt;
    const std::size_t column_end = digits_end(text, line_end + 1);
    if (column_end == line_end + 1 || !has_at(text, column_end, ':')) return std::nullopt;
    std::size_t level = column_end + 1;
    level = ascii_spaces_end(text, level);
    for (const std::string_view name : kLevels) {
        const std::string_view rest = text.substr(level);
        if (!rest.starts_with(name) || !rest.substr(name.size()).starts_with(": ")) continue;
        const std::size_t message = level + name.size() + 2;
        if (text.find('\n', message) != kNone) return std::nullopt;
        return GccDiagnostic{text.substr(file_begin, pos - file_begin), text.substr(pos + 1, line_end - pos - 1),
                             text.substr(line_end + 1, column_end - line_end - 1), text.substr(level, name.size()),
                             text.substr(message)};
    }
    return std::nullopt;
}

std::optional<GccDiagnostic> ascii_diagnostic_from(std::string_view text, std::size_t file_begin) {
    const std::size_t end = file_end(text, file_begin);
    if (end == file_begin) return std::nullopt;
    return ascii_diagnostic_after_file(text, file_begin, end);
}

// The match begins at the start of the text or at a ']'. After a ']' the
// blanks take their whole run unless the file group would then be empty,
// when they leave it their last blank (which holds only if that blank is
// no line feed, and the file group rules a line feed out).
std::optional<GccDiagnostic> read_ascii_gcc_diagnostic(std::string_view text) {
    if (auto diagnostic = ascii_diagnostic_from(text, 0)) return diagnostic;
    for (std::size_t bracket = text.find(']'); bracket != kNone; bracket = text.find(']', bracket + 1)) {
        std::size_t file = bracket + 1;
        file = ascii_spaces_end(text, file);
        if (file_end(text, file) == file && file > bracket + 1) --file;
        if (auto diagnostic = ascii_diagnostic_from(text, file)) return diagnostic;
    }
    return std::nullopt;
}

}  // namespace

std::vector<std::string_view> gcc_include_path_matches(std::string_view text) {
    if (!is_class_free_text(text)) return gcc_include_path_regex().find_all_whole(text);
    // A match's path begins with "/", "." or a drive's "X:", one or two
    // bytes after the match begins: only the three places before each of
    // those bytes can begin a match, and they are tried in text order.
    std::vector<std::string_view> matches;
    std::size_t pos = 0;
    for (std::size_t anchor = path_anchor_from(text, 1); anchor < text.size();
         anchor = path_anchor_from(text, std::max(anchor, pos) + 1)) {
        for (std::size_t start = std::max(pos, anchor < 3 ? 0 : anchor - 3); start < anchor;
             start = std::max(start + 1, pos)) {
            const std::size_t end = ascii_include_match_end_at(text, start);
            if (end == kNone) continue;
            matches.push_back(text.substr(start, end - start));
            pos = end;
        }
        pos = std::max(pos, anchor);
    }
    return matches;
}

std::optional<NinjaStep> read_ninja_step(std::string_view text) {
    // A step opens with "[" and a digit, of ASCII or of another script:
    // that rules most texts out before the whole text is looked at.
    if (text.size() < 2 || text[0] != '[' || !(is_ascii_digit(text[1]) || is_past_ascii(text[1]))) return std::nullopt;
    if (is_class_free_text(text)) return read_ascii_ninja_step(text);
    const auto match = ninja_step_regex().find(text);
    if (!match) return std::nullopt;
    return NinjaStep{*match->groups[kNinjaStep], *match->groups[kNinjaMessage]};
}

std::optional<GccDiagnostic> read_gcc_diagnostic(std::string_view text) {
    if (is_class_free_text(text)) return read_ascii_gcc_diagnostic(text);
    const auto match = diagnostic_regex().find(text);
    if (!match) return std::nullopt;
    const auto& g = match->groups;
    return GccDiagnostic{*g[kDiagnosticFile], *g[kDiagnosticLine], *g[kDiagnosticColumn], *g[kDiagnosticLevel],
                         *g[kDiagnosticMessage]};
}

bool holds_path_placeholder(std::string_view text) {
    // Only an ASCII digit, or a byte past ASCII (maybe a digit of another
    // script, which the pattern is asked about), after a "$P" can begin a
    // match.
    for (std::size_t at = text.find("$P"); at != kNone; at = text.find("$P", at + 1)) {
        if (at + 2 == text.size()) break;
        if (is_ascii_digit(text[at + 2])) return true;
        if (is_past_ascii(text[at + 2])) return path_placeholder_regex().is_match(text);
    }
    return false;
}

bool reads_as_diagnostic_context(std::string_view text) {
    if (!is_class_free_text(text)) return diagnostic_context_regex().is_match(text);
    // Blanks, then "|" or digits, blanks and "|", then no line feed to the
    // end: each run takes all it can, as the next part cannot begin with
    // its bytes. A bare "|" stands in gcc's indented gutter; at the first
    // column it opens another tool's quoted line (configure's conftest).
    std::size_t pos = 0;
    pos = ascii_spaces_end(text, pos);
    const std::size_t digits = digits_end(text, pos);
    if (digits > pos) {
        pos = digits;
        const std::size_t blanks = pos;
        pos = ascii_spaces_end(text, pos);
        if (pos == blanks) return false;
    } else if (pos == 0) {
        return false;
    }
    return has_at(text, pos, '|') && text.find('\n', pos) == kNone;
}

}  // namespace zantibrel::gcc_log

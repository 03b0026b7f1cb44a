// The small text rules the svn command parsers share: status lines, paths, host names.
#include "plugins/vcs/tools/svn/parser_helpers.hpp"

#include <algorithm>
#include <array>
#include <utility>

#include "base/utils/ascii.hpp"
#include "base/utils/ascii_classes.hpp"
#include "base/utils/unicode_space.hpp"
#include "base/utils/text_search.hpp"
#include "plugins/plugin_support/text_helpers.hpp"
#include "plugins/vcs/shared/block_support/vcs_block_input.hpp"
#include "plugins/vcs/shared/document/inline_whitespace.hpp"
#include "plugins/vcs/shared/document/size_units.hpp"
#include "plugins/vcs/shared/document/vcs_path_token.hpp"

namespace zantibrel::vcs_svn {

namespace {

// Takes off the whole run of `c`, not just one.
std::string_view without_trailing(std::string_view text, char c) {
    while (text.ends_with(c)) text.remove_suffix(1);
    return text;
}

bool has_ascii_letter(std::string_view text) { return std::any_of(text.begin(), text.end(), is_ascii_letter); }

// A bare top-level domain reads as a host name, never as a file.
bool is_bare_domain(std::string_view text) {
    static constexpr std::array<std::string_view, 8> kDomains = {".com", ".org", ".net", ".io",
                                                                 ".edu", ".gov", ".mil", ".int"};
    return std::any_of(kDomains.begin(), kDomains.end(),
                       [&](std::string_view domain) { return equals_ignoring_ascii_case(text, domain); });
}

bool is_status_code_char(char c) {
    static constexpr std::string_view kCodes = "?ACDIMR~!";
    return kCodes.find(c) != std::string_view::npos;
}

// One or two status columns, or a rename or copy with its similarity score
// ("R100", "C075").
bool is_status_code(std::string_view code) {
    // The code must not be empty, as the last test reads code[0]; parse_svn_status_line() sees to
    // that by refusing a line that opens with a space.
    if (code.size() == 1) return is_status_code_char(code[0]);
    // Two characters with a digit among them, such as "R5", are left to the score test below.
    if (code.size() == 2 && !is_ascii_digit(code[0]) && !is_ascii_digit(code[1])) {
        return is_status_code_char(code[0]) && is_status_code_char(code[1]);
    }
    return (code[0] == 'R' || code[0] == 'C') && std::all_of(code.begin() + 1, code.end(), is_ascii_digit);
}

// "3 files changed, 10 insertions(+), 2 deletions(-)" gives "3 files changed +10 -2". A line
// without the "changed" phrase, or one that does not open with a number, comes back as it was
// passed in.
std::string summary_of_changes(std::string_view collapsed) {
    const std::string lower = ascii_lower(collapsed);
    if (!contains(lower, "file changed") && !contains(lower, "files changed")) return std::string(collapsed);
    const auto files = parse_unsigned_decimal(text_before_space(collapsed));
    if (!files) return std::string(collapsed);
    const auto count_of = [&](std::string_view one, std::string_view many) {
        // The singular is no part of the plural, because "(+)" or "(-)" follows the word at once,
        // so both are looked up. A side the line does not mention counts as 0.
        auto count = parse_count_before_phrase(lower, collapsed, one);
        if (!count) count = parse_count_before_phrase(lower, collapsed, many);
        return count.value_or(0);
    };
    const std::uint64_t insertions = count_of(" insertion(+)", " insertions(+)");
    const std::uint64_t deletions = count_of(" deletion(-)", " deletions(-)");
    return std::to_string(*files) + (*files == 1 ? " file" : " files") + " changed +" + std::to_string(insertions) +
           " -" + std::to_string(deletions);
}

}  // namespace

bool is_svn_progress_line(std::string_view line) {
    constexpr std::string_view kTransmitting = "Transmitting file data";
    if (line.starts_with(kTransmitting)) {
        // Its dots and "done" alone: an error svn writes on to the line stays.
        const std::string_view rest = line.substr(kTransmitting.size());
        // In "Transmitting file data ...done" this skips the space and the dots and lands on
        // "done"; with dots alone nothing is left and the line is progress as well.
        const std::size_t end = rest.find_first_not_of(". ");
        return end == std::string_view::npos || rest.substr(end) == "done";
    }
    return line == "Updating '.':" || line == "Updating \".\":" || line == "Committing transaction...";
}

// The two ends are stripped independently, so the characters need not pair up: with a single quote
// as `c`, "'a''" gives "a".
std::string_view without_surrounding(std::string_view text, char c) {
    while (text.starts_with(c)) text.remove_prefix(1);
    return without_trailing(text, c);
}

// A guess from the text alone; the disk is not consulted. The refusals run first, since an address
// or a line of code may well hold the slash or dot that would pass it further down. "Makefile"
// fails for want of a dot or slash, and so does the empty text.
bool looks_like_vcs_path(std::string_view text) {
    const std::string_view s = without_surrounding_double_quotes(text);
    if (contains(s, "@")) return false;
    if (s.starts_with("http://") || s.starts_with("https://")) return false;
    if (s.find_first_of("();=<>") != std::string_view::npos) return false;
    if (is_bare_domain(s)) return false;
    if (s.find_first_of("/\\") != std::string_view::npos) return true;
    if (ends_with_any(s, {".rs", ".md", ".lock"})) return true;
    // Words with spaces and no slash are mostly prose, so a dot inside them is not enough; only a
    // leading dot or one of the endings above lets them pass.
    if (contains(s, " ")) return s.starts_with('.');
    // The letter keeps out plain numbers and versions such as "1.2.3".
    if (contains(s, ".") && has_ascii_letter(s)) return true;
    return s.starts_with('.');
}

// "M       src/a.c" gives 'M' and "src/a.c". Only the first character of the code is kept, so "MM"
// reads as 'M' and "R100" as 'R'. Both the code and the path must pass, or a sentence that opens
// with a short word would be taken for a status.
std::optional<SvnStatusLine> parse_svn_status_line(std::string_view line) {
    const std::size_t space = find_unicode_space(line);
    if (space == std::string_view::npos || space == 0) return std::nullopt;
    const std::string_view code = line.substr(0, space);
    const std::string_view path = trim_start_unicode_space(line.substr(space));
    if (!opens_like_vcs_path(path) || !is_status_code(code)) return std::nullopt;
    return SvnStatusLine{code[0], path};
}

VcsDocLine svn_status_path_line(const SvnStatusLine& status) {
    return VcsDocLine::StatusPath{std::string(1, status.status), std::string(status.path)};
}

std::optional<std::string> parse_svn_path_after_prefix(std::string_view line, std::string_view prefix) {
    if (!line.starts_with(prefix)) return std::nullopt;
    std::string_view path = trim_unicode_space(line.substr(prefix.size()));
    // The dots come off before the quotes, which protects a quoted dot: "'.':" loses its colon,
    // then its quotes, and gives ".". An unquoted "." is stripped to nothing and refused below.
    path = trim_unicode_space(without_trailing(without_trailing(path, '.'), ':'));
    path = trim_unicode_space(without_surrounding(without_surrounding(path, '\''), '"'));
    if (path.empty() || !looks_like_vcs_path(path)) return std::nullopt;
    return std::string(path);
}

std::optional<std::string> parse_svn_update_path(std::string_view line) {
    return parse_svn_path_after_prefix(line, "Updating ");
}

// Looks at the first pair of single quotes only; when that text is no path, later pairs are not
// tried.
std::optional<std::string> parse_svn_first_quoted_path(std::string_view line) {
    const std::size_t open = line.find('\'');
    if (open == std::string_view::npos) return std::nullopt;
    const std::size_t close = line.find('\'', open + 1);
    if (close == std::string_view::npos) return std::nullopt;
    const std::string_view path = trim_unicode_space(line.substr(open + 1, close - open - 1));
    if (path.empty() || !looks_like_vcs_path(path)) return std::nullopt;
    return std::string(path);
}

// With the prefix "Committed revision ", the line "Committed revision 42." gives "r42".
std::optional<std::string> parse_svn_revision_line(std::string_view line, std::string_view prefix) {
    if (!line.starts_with(prefix)) return std::nullopt;
    std::string_view revision =
        trim_unicode_space(without_trailing(trim_unicode_space(line.substr(prefix.size())), '.'));
    if (revision.empty()) return std::nullopt;
    // An "r" already there is taken off, so that the one added at the end is not doubled.
    if (revision.starts_with('r')) revision.remove_prefix(1);
    if (!std::all_of(revision.begin(), revision.end(), is_ascii_digit)) return std::nullopt;
    return std::string("r").append(revision);
}

// The target is the last word after the prefix: "svn diff -r 5 src" with the prefix "svn diff"
// gives "src". A command with nothing after the prefix has no target.
std::optional<std::string> extract_svn_cmd_target(std::string_view text, std::string_view prefix) {
    const std::string_view command = echoed_line(text);
    if (command.empty() || !starts_with_ignoring_ascii_case(command, prefix)) return std::nullopt;
    const std::string_view target = last_unicode_word(command.substr(prefix.size()));
    if (target.empty()) return std::nullopt;
    return std::string(target);
}

// A loose test: " | " anywhere in the line is enough. compact_diff_stat_line() makes up for it by
// shortening only what has the form of a count.
bool is_diff_stat_line(std::string_view line) {
    return contains(line, " | ") || ends_with_any(line, {"files changed", "file changed"}) ||
           contains_any(line, {"insertion(+)", "insertions(+)", "deletion(-)", "deletions(-)"});
}

std::string compact_diff_stat_line(std::string_view line) {
    const std::string collapsed = collapse_inline_whitespace(line);
    const std::size_t bar = collapsed.find('|');
    if (bar != std::string::npos) {
        const std::string_view view = collapsed;
        const std::string_view name = trim_unicode_space(view.substr(0, bar));
        const std::string_view count = text_before_space(trim_unicode_space(view.substr(bar + 1)));
        // "src/a.c | 12 ++--" gives "src/a.c:12". When the word after the bar is no number, as in
        // "logo.png | Bin", the line goes on to the summary rule, which hands it back if it finds
        // no summary in it.
        if (!name.empty() && is_ascii_digits(count)) return std::string(name) + ":" + std::string(count);
    }
    return summary_of_changes(collapsed);
}

// The phrase is looked up in `lower` but the number is read from `text` at the same offset, so
// `lower` must be the same text in lower case, byte for byte. In "3 files changed, 10
// insertions(+)" the phrase " insertions(+)" leaves "10" as the last word before it.
std::optional<std::uint64_t> parse_count_before_phrase(std::string_view lower, std::string_view text,
                                                       std::string_view phrase) {
    const std::size_t at = lower.find(phrase);
    if (at == std::string_view::npos) return std::nullopt;
    const std::string_view word = last_unicode_word(text.substr(0, at));
    if (word.empty()) return std::nullopt;
    return parse_unsigned_decimal(word);
}

// Below 1024 the digits stay as written; from 1024 on the size gets a unit. Text that is no number
// gives no value.
std::optional<std::string> format_svn_size(std::string_view text) {
    const auto bytes = parse_unsigned_decimal(text);
    if (!bytes) return std::nullopt;
    if (*bytes < 1024) return std::string(text);
    return format_size_units(*bytes);
}

// Cuts at the last colon, so what follows the seconds goes too: "10:30:45 +0200" gives "10:30".
std::string strip_svn_seconds(std::string_view text) {
    const std::size_t colon = text.rfind(':');
    // Two characters must follow the colon, or the digit tests below would read past the end.
    if (colon == std::string_view::npos || text.size() - colon < 3) return std::string(text);
    const std::string_view before = text.substr(0, colon);
    const bool seconds_follow = is_ascii_digit(text[colon + 1]) && is_ascii_digit(text[colon + 2]);
    // Only a third clock field is seconds: "10:30" keeps its minutes.
    const bool minutes_before = before.size() >= 3 && before[before.size() - 3] == ':' &&
                                is_ascii_digit(before[before.size() - 2]) && is_ascii_digit(before.back());
    return seconds_follow && minutes_before ? std::string(before) : std::string(text);
}

// Closes the open property block, if there is one, as a single line: the target "src" with the
// values "a" and "b" gives "PROPS:src | a; b".
void flush_svn_prop_block(std::optional<std::string>& target, std::vector<std::string>& values,
                          std::vector<VcsDocLine>& lines) {
    // Emptying the target marks the block as closed, so a second flush in a row adds no line.
    std::optional<std::string> current = std::exchange(target, std::nullopt);
    if (!current) return;
    std::string text = "PROPS:" + *current;
    if (!values.empty()) text.append(" | ").append(join_with(values, "; "));
    lines.push_back(VcsDocLine::Text{std::move(text)});
    values.clear();
}

}  // namespace zantibrel::vcs_svn

// Texts a YAML reader accepts that are something else: log lines, tool records and prose.
#include "plugins/yaml_plugin/look_alikes.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "base/utils/ascii_classes.hpp"
#include "base/utils/regex.hpp"
#include "base/utils/unicode_pattern.hpp"
#include "base/utils/unicode_space.hpp"
#include "plugins/yaml_plugin/yaml_plugin.hpp"

namespace zantibrel {

namespace {

constexpr std::size_t kWordsOfASentence = 4;

const Regex& log_line_start_regex() {
    // An epoch of nine digits or more, a date written 2005-06-03, 2005.06.03
    // or 2005/06/03, a clock time, or a syslog date such as "Jun  3 15:42",
    // then a message: a word of letters after a space. A date or a time
    // alone is a value.
    static const Regex regex(unicode_pattern(
        "^(?:\\d{9,}|\\d{4}[-./]\\d{2}[-./]\\d{2}|\\d{1,2}:\\d{2}:\\d{2}|[A-Z][a-z]{2} +\\d{1,2} \\d{2}:\\d{2})"
        "[\\sT,.:-].*\\s.*\\p{L}\\p{L}"));
    return regex;
}

const Regex& level_column_regex() {
    static const Regex regex(
        unicode_pattern("\\s(?:TRACE|DEBUG|INFO|NOTICE|WARN|WARNING|ERROR|SEVERE|FATAL|CRITICAL)\\s+\\S"));
    return regex;
}

// Whether the digits that open a line may open the log-line start: nine or
// more, four before a date's separator, or one or two before a clock's
// colon. A byte past ASCII after them may be a digit of another script, so
// it passes.
bool may_open_with_digits(std::string_view content) {
    std::size_t digits = 0;
    while (digits < content.size() && is_ascii_digit(content[digits])) ++digits;
    if (digits >= 9) return true;
    if (digits == 0 || digits == content.size()) return false;
    const char after = content[digits];
    return is_past_ascii(after) || (digits == 4 && (after == '-' || after == '.' || after == '/')) ||
           (digits <= 2 && after == ':');
}

// The month alternative of the log-line start wants "Abc" with a capital
// and two small letters, blanks, then a day's digit (or a byte past ASCII,
// which may be a digit of another script); the others open with digits.
bool may_open_log_line(std::string_view content) {
    if (content.empty()) return false;
    if (is_ascii_digit(content.front())) return may_open_with_digits(content);
    if (content.size() <= 3 || !is_ascii_upper(content[0]) || !is_ascii_lower(content[1]) ||
        !is_ascii_lower(content[2]) || content[3] != ' ') {
        return false;
    }
    const std::size_t day = content.find_first_not_of(' ', 3);
    return day != std::string_view::npos && (is_ascii_digit(content[day]) || is_past_ascii(content[day]));
}

// Every level word is two capitals or more after a white space character,
// whose last byte is an ASCII space or, for the wider spaces, a byte past
// ASCII: a byte scan that spares most lines the pattern.
bool may_hold_level_column(std::string_view content) {
    for (std::size_t at = 1; at + 1 < content.size(); ++at) {
        if (!is_ascii_upper(content[at]) || !is_ascii_upper(content[at + 1])) continue;
        const char before = content[at - 1];
        if (is_ascii_space(before) || is_past_ascii(before)) return true;
    }
    return false;
}

bool is_log_line(std::string_view line) {
    std::string_view content = trim_start_unicode_space(line);
    if (content.starts_with("- ")) content = trim_start_unicode_space(content.substr(2));
    if (may_open_log_line(content) && log_line_start_regex().is_match(content)) return true;
    return may_hold_level_column(content) && level_column_regex().is_match(content);
}

std::optional<std::uint64_t> row_number(const YAML::Node& key) {
    if (!key.IsScalar()) return std::nullopt;
    const std::string& text = key.Scalar();
    if (text.empty() || text.size() > 9) return std::nullopt;
    std::uint64_t number = 0;
    for (const char c : text) {
        if (!is_ascii_digit(c)) return std::nullopt;
        number = number * 10 + static_cast<std::uint64_t>(c - '0');
    }
    return number;
}

bool rows_numbered_in_order(const YAML::Node& mapping) {
    std::optional<std::uint64_t> previous;
    for (const auto& member : mapping) {
        const std::optional<std::uint64_t> number = row_number(member.first);
        if (!number || (previous && *number != *previous + 1)) return false;
        previous = number;
    }
    return previous.has_value() && mapping.size() > 1;
}

// The keys that open a version-control log entry.
constexpr std::array<std::string_view, 2> kLogEntryKeys = {"changeset", "revno"};

bool opens_a_log_entry(const YAML::Node& mapping) {
    const auto first = mapping.begin();
    if (first == mapping.end() || !first->first.IsScalar()) return false;
    const std::string& key = first->first.Scalar();
    return std::find(kLogEntryKeys.begin(), kLogEntryKeys.end(), key) != kLogEntryKeys.end();
}

}  // namespace

bool reads_as_log_lines(std::string_view text) {
    std::size_t looked = 0;
    std::size_t log_lines = 0;
    any_line_looked_at(text, [&](std::string_view line) {
        if (trim_unicode_space(line).empty()) return false;
        ++looked;
        if (is_log_line(line)) ++log_lines;
        return false;
    });
    return log_lines * 2 > looked;
}

bool opens_with_log_entry_key(std::string_view text) {
    return std::any_of(kLogEntryKeys.begin(), kLogEntryKeys.end(), [&](std::string_view key) {
        return text.starts_with(key) && text.substr(key.size()).starts_with(": ");
    });
}

bool reads_as_tool_record(const YAML::Node& document) {
    return document.IsMap() && (opens_a_log_entry(document) || rows_numbered_in_order(document));
}

bool reads_as_prose_key(std::string_view key) {
    std::size_t words = 0;
    bool in_word = false;
    for (const char c : key) {
        const bool space = c == ' ' || c == '\t';
        if (!space && !in_word) ++words;
        in_word = !space;
    }
    return words >= kWordsOfASentence;
}

}  // namespace zantibrel

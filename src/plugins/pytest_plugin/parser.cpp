// pytest line readers: result lines, worker lines, summary counts and failure headers.
#include "plugins/pytest_plugin/parser.hpp"

#include <array>
#include <charconv>
#include <string>

#include "base/utils/ascii.hpp"
#include "base/utils/ascii_classes.hpp"
#include "base/utils/regex.hpp"
#include "base/utils/unicode_space.hpp"

namespace zantibrel {

namespace {

std::string not_space() { return "[^" + std::string(re::kSpaceChars) + "]"; }

// The status a result line gives a test, in either shape: a parallel worker
// writes an expected failure as XFAIL too, and its count counts it.
constexpr std::string_view kStatusGroup = "(?P<status>PASSED|FAILED|SKIPPED|ERROR|XFAIL|XPASS|RERUN)";

// A verbose result line: the test id, then its status as a whole word (the
// word's end is tested in code).
const Regex& status_regex() {
    static const Regex pattern("^(?P<test>" + not_space() + "+::" + not_space() + "+)" + std::string(re::kSpace) + "+" +
                               std::string(kStatusGroup));
    return pattern;
}

// A verbose result line whose test id holds blanks (a parametrised id,
// "t.py::test_div[nine / three]"): its status is the last word but for a
// reason in parentheses and the share done, so the id runs up to it.
const Regex& spaced_id_status_regex() {
    const std::string space(re::kSpace);
    const std::string digit(re::kDigit);
    static const Regex pattern("^(?P<test>" + not_space() + "+::" + not_space() + ".*?)" + space + "+" +
                               std::string(kStatusGroup) + "(?:" + space + "+\\(.*\\))?(?:" + space + "+\\[" + space +
                               "*" + digit + "+%\\])?$");
    return pattern;
}

// A parallel worker's result line: worker and percentage, status, then the
// test id, which runs to the line's end (it may hold blanks).
const Regex& xdist_regex() {
    const std::string space(re::kSpace);
    const std::string digit(re::kDigit);
    static const Regex pattern("^\\[gw" + digit + "+\\]" + space + "+\\[" + space + "*" + digit + "+%\\]" + space +
                               "+" + std::string(kStatusGroup) + space + "+(?P<test>" + not_space() + "+::.*)");
    return pattern;
}

// One count and kind pair of the final summary line.
const Regex& counts_regex() {
    static const Regex pattern("(?i)(?P<count>" + std::string(re::kDigit) + "+)" + std::string(re::kSpace) +
                               "+(?P<kind>failed|passed|skipped|error|errors|xfailed|xpassed|rerun|reruns|warnings?)");
    return pattern;
}

// The run's closing summary as pytest writes it, rule stripped: its counts
// and kinds, ", " between them, then the time ("1 failed, 3 passed in
// 0.12s", "no tests ran in 0.01s").
std::string run_summary_pattern() {
    const std::string digit(re::kDigit);
    const std::string count =
        digit + "+" + std::string(re::kSpace) +
        "+(?:failed|passed|skipped|deselected|error|errors|xfailed|xpassed|rerun|reruns|warnings?)";
    return "(?i)^(?:" + count + "(?:, " + count + ")*|no tests ran) in " + digit + "+(?:\\." + digit + "+)?s(?: \\(" +
           digit + "+:" + digit + "+:" + digit + "+\\))?$";
}

// A progress line: an optional test file, its tests' status letters, and an
// optional percentage or count ("tests/test_a.py .F..  [ 50%]", "....F [100%]").
std::string progress_pattern() {
    const std::string space(re::kSpace);
    const std::string digit(re::kDigit);
    return "^(?:" + not_space() + "+\\.py" + space + "+)?[.FEsxXR]+(?:" + space + "+\\[" + space + "*" + digit +
           "+(?:%|/" + digit + "+)\\])?$";
}

std::optional<TestStatus> status_named(std::string_view word) {
    static constexpr std::array<std::pair<std::string_view, TestStatus>, 7> kStatuses = {{
        {"PASSED", TestStatus::Passed},
        {"FAILED", TestStatus::Failed},
        {"SKIPPED", TestStatus::Skipped},
        {"ERROR", TestStatus::Error},
        {"XFAIL", TestStatus::Xfail},
        {"XPASS", TestStatus::Xpass},
        {"RERUN", TestStatus::Rerun},
    }};
    for (const auto& [name, status] : kStatuses) {
        if (name == word) return status;
    }
    return std::nullopt;
}

std::optional<TestResult> result_of(const Regex& pattern, const RegexMatch& match) {
    const auto status = status_named(*match.groups[static_cast<std::size_t>(pattern.group_index("status"))]);
    if (!status) return std::nullopt;
    return TestResult{*status, *match.groups[static_cast<std::size_t>(pattern.group_index("test"))]};
}

std::uint64_t read_count(std::string_view digits) {
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    return error == std::errc() && end == digits.data() + digits.size() ? value : 0;
}

}  // namespace

std::optional<TestResult> parse_test_result(std::string_view trimmed_line) {
    // Both shapes name the test by its id, which holds "::".
    if (trimmed_line.find("::") == std::string_view::npos) return std::nullopt;
    if (const auto match = status_regex().find(trimmed_line)) {
        if (!is_word_char_at(trimmed_line, match->end_in(trimmed_line))) return result_of(status_regex(), *match);
    }
    if (const auto match = xdist_regex().find(trimmed_line)) return result_of(xdist_regex(), *match);
    if (const auto match = spaced_id_status_regex().find(trimmed_line)) {
        return result_of(spaced_id_status_regex(), *match);
    }
    return std::nullopt;
}

std::vector<SummaryCount> parse_summary_counts(std::string_view line) {
    const Regex& pattern = counts_regex();
    const auto count_group = static_cast<std::size_t>(pattern.group_index("count"));
    const auto kind_group = static_cast<std::size_t>(pattern.group_index("kind"));
    std::vector<SummaryCount> counts;
    for (const RegexMatch& match : pattern.find_all(line)) {
        counts.push_back({read_count(*match.groups[count_group]), ascii_lower(*match.groups[kind_group])});
    }
    return counts;
}

std::optional<std::string_view> failure_header_name(std::string_view trimmed_line) {
    const std::size_t name_begin = trimmed_line.find_first_not_of('_');
    const std::size_t name_end = trimmed_line.find_last_not_of('_');
    if (name_begin == 0 || name_begin == std::string_view::npos || name_end + 1 == trimmed_line.size()) {
        return std::nullopt;
    }
    const std::string_view name = trimmed_line.substr(name_begin, name_end + 1 - name_begin);
    if (name.front() != ' ' || name.back() != ' ') return std::nullopt;
    return name.substr(1, name.size() - 2);
}

std::optional<std::string_view> section_rule_name(std::string_view trimmed_line) {
    if (!trimmed_line.starts_with("==") || !trimmed_line.ends_with("==")) return std::nullopt;
    const std::size_t name_begin = trimmed_line.find_first_not_of('=');
    if (name_begin == std::string_view::npos) return std::nullopt;
    const std::size_t name_end = trimmed_line.find_last_not_of('=') + 1;
    const std::string_view name = trim_unicode_space(trimmed_line.substr(name_begin, name_end - name_begin));
    if (name.empty()) return std::nullopt;
    return name;
}

bool is_run_summary(std::string_view text) {
    static const Regex pattern(run_summary_pattern());
    return text.find(" in ") != std::string_view::npos && pattern.is_match(text);
}

bool is_progress_line(std::string_view trimmed_line) {
    static const Regex pattern(progress_pattern());
    // The line ends with a status letter or the closing bracket of its share.
    static constexpr std::string_view kLastBytes = ".FEsxXR]";
    return !trimmed_line.empty() && kLastBytes.find(trimmed_line.back()) != std::string_view::npos &&
           pattern.is_match(trimmed_line);
}

// A test id opens with the file that holds the test: its last path piece
// names a file by its extension ("tests/a.py"), which a URN's or a C++
// scope's words before "::" do not ("[urn=urn:pulumi:dev", "std").
bool is_test_id_line(std::string_view trimmed_line) {
    const std::string_view word = trimmed_line.substr(0, trimmed_line.find_first_of(" \t"));
    const std::size_t separator = word.find("::");
    if (separator == 0 || separator == std::string_view::npos || separator + 2 >= word.size()) return false;
    const std::string_view file = word.substr(0, separator);
    const std::size_t piece = file.find_last_of('/');
    return file.find('.', piece == std::string_view::npos ? 0 : piece + 1) != std::string_view::npos;
}

std::optional<std::string_view> source_location_tail(std::string_view trimmed_line) {
    static constexpr std::string_view kSuffix = ".py:";
    static constexpr std::string_view kSeparator = ": ";
    const std::size_t suffix_at = trimmed_line.find(kSuffix);
    if (suffix_at == 0 || suffix_at == std::string_view::npos) return std::nullopt;
    if (trimmed_line.substr(0, suffix_at).find_first_of(" \t") != std::string_view::npos) return std::nullopt;
    std::size_t digits_end = suffix_at + kSuffix.size();
    while (digits_end < trimmed_line.size() && is_ascii_digit(trimmed_line[digits_end])) ++digits_end;
    if (digits_end == suffix_at + kSuffix.size() || !trimmed_line.substr(digits_end).starts_with(kSeparator)) {
        return std::nullopt;
    }
    return trimmed_line.substr(digits_end + kSeparator.size());
}

bool is_source_location_line(std::string_view trimmed_line) { return source_location_tail(trimmed_line).has_value(); }

}  // namespace zantibrel

// Which lines of a slice are a pytest run's own: the run's sections followed line by line.
#include "plugins/pytest_plugin/run_reader.hpp"

#include <array>
#include <optional>

#include "base/utils/ascii_classes.hpp"
#include "base/utils/text_search.hpp"
#include "base/utils/unicode_space.hpp"
#include "plugins/pytest_plugin/parser.hpp"
#include "plugins/pytest_plugin/pytest_plugin.hpp"

namespace zantibrel {

namespace {

// The sections by whose rule a run may open: other tools write rules of '='
// signs too, so outside a run only pytest's own names count.
bool names_a_run_section(std::string_view rule_name) {
    static constexpr std::array<std::string_view, 6> kEndings = {
        "test session starts", "FAILURES", "ERRORS", "warnings summary", "short test summary info", "PASSES"};
    for (const std::string_view ending : kEndings) {
        if (rule_name.ends_with(ending)) return true;
    }
    return is_run_summary(rule_name);
}

// A failures, errors or passes section holds one report per test, each
// opened by its header: before the first, the run writes nothing there.
bool heads_failure_reports(std::string_view rule_name) {
    return rule_name.ends_with("FAILURES") || rule_name.ends_with("ERRORS") || rule_name.ends_with("PASSES");
}

bool is_collected_line(std::string_view trimmed) {
    return trimmed.starts_with("collected ") || trimmed.starts_with("collecting ");
}

// A parallel worker's own lines ("[gw0] linux Python 3.12", "gw0 [4] / gw1 [4]").
bool is_worker_line(std::string_view trimmed) {
    const std::string_view worker = trimmed.starts_with('[') ? trimmed.substr(1) : trimmed;
    return worker.size() > 2 && worker.starts_with("gw") && is_ascii_digit(worker[2]);
}

// A dashed rule inside a run heads what the run quotes ("---- Captured stdout
// call ----", "---- coverage: platform linux ----").
bool is_dashed_rule(std::string_view trimmed) {
    return trimmed.size() > 4 && trimmed.starts_with("--") && trimmed.ends_with("--") &&
           trimmed.find_first_not_of('-') != std::string_view::npos;
}

// The lines by which a failure's traceback shows: its header, its error
// lines and its place in a file.
bool opens_traceback(std::string_view trimmed) {
    return failure_header_name(trimmed).has_value() || trimmed.starts_with("E   ") || is_source_location_line(trimmed);
}

// The lines pytest writes only in a failure's report: the failing line and
// its error lines.
bool marks_a_failure(std::string_view trimmed) {
    return trimmed.starts_with('>') || trimmed.starts_with("E ") || trimmed == "E";
}

// The place a long traceback ends with, naming the exception that ended it
// ("pricing.py:6: ZeroDivisionError"): a frame's place names its function
// ("in test_a") or nothing. What follows it is no line of the traceback.
bool closes_traceback(std::string_view trimmed) {
    const std::optional<std::string_view> tail = source_location_tail(trimmed);
    return tail && !trim_unicode_space(*tail).empty() && !tail->starts_with("in ");
}

// A traceback's own lines: its source lines, indented as pytest quotes
// them, the failing line, its error lines, its place in a file and the
// rules between its frames.
bool is_traceback_line(std::string_view line, std::string_view trimmed) {
    return trimmed.empty() || line.starts_with("    ") || marks_a_failure(trimmed) ||
           is_source_location_line(trimmed) || trimmed.find_first_not_of("_ ") == std::string_view::npos;
}

// The lines a run writes between its sections' rules: results, progress,
// the short summary's entries, workers, coverage and the report's own lines.
bool is_listing_line(std::string_view trimmed) {
    return trimmed.empty() || pytest_owns_line(trimmed) || is_test_id_line(trimmed) || is_progress_line(trimmed) ||
           is_collected_line(trimmed) || is_worker_line(trimmed) || trimmed.starts_with("TOTAL ") ||
           starts_with_any(trimmed, {"SKIPPED ", "XFAIL ", "XPASS ", "PASSED "});
}

RunLine owned_if(bool owned) { return owned ? RunLine::own : RunLine::other; }

// Inside a section that quotes, a line of the run's own shapes is still the
// run's: it closes what was quoted before it.
RunLine own_or_quoted(std::string_view trimmed) {
    return !trimmed.empty() && is_listing_line(trimmed) ? RunLine::own : RunLine::quoted;
}

// A line of a failure's report that opens no traceback, outside one: a
// failure's report holds its failing line, error lines and exceptions
// under its header or source lines, while the session's header and the
// lines between the sections' rules state settings and results. Such a
// line is another tool's ("> webpack --mode production", as npm prints a
// script's command; a JVM's "java.lang.AssertionError: …").
bool is_stray_failure_line(std::string_view trimmed) {
    return (marks_a_failure(trimmed) || is_pytest_failure_detail(trimmed)) && !opens_traceback(trimmed);
}

}  // namespace

RunLine PytestRunReader::read(std::string_view line) {
    const std::string_view trimmed_line = trim_unicode_space(line);
    if (const auto rule_name = section_rule_name(trimmed_line)) return owned_if(read_rule(*rule_name));
    if (in_run() && is_dashed_rule(trimmed_line)) {
        section_ = Section::quoted;
        return RunLine::own;
    }
    switch (section_) {
        case Section::before_run:
        case Section::after_run:
            return owned_if(opens_run(trimmed_line));
        case Section::header:
            if (!trimmed_line.empty() && !is_collected_line(trimmed_line)) {
                return is_stray_failure_line(trimmed_line) ? RunLine::other : own_or_quoted(trimmed_line);
            }
            section_ = Section::listing;
            return RunLine::own;
        case Section::traceback:
            return read_in_traceback(line, trimmed_line);
        case Section::quoted:
        case Section::listing:
            return read_in_sections(trimmed_line);
    }
    return RunLine::other;
}

RunLine PytestRunReader::read_in_sections(std::string_view trimmed_line) {
    // A quiet run's summary stands without rules, after its last section.
    if (is_run_summary(trimmed_line)) {
        section_ = Section::after_run;
        return RunLine::own;
    }
    if (failure_header_name(trimmed_line)) {
        section_ = Section::quoted;
        return RunLine::own;
    }
    if (section_ == Section::quoted) return own_or_quoted(trimmed_line);
    if (is_stray_failure_line(trimmed_line)) return RunLine::other;
    if (opens_traceback(trimmed_line))
        section_ = closes_traceback(trimmed_line) ? Section::listing : Section::traceback;
    return owned_if(is_listing_line(trimmed_line));
}

// A traceback that no section rule or failure header frames ends with the
// place naming its exception, or at the first line that is none of its
// own: that line is read as a listing's.
RunLine PytestRunReader::read_in_traceback(std::string_view line, std::string_view trimmed_line) {
    if (is_traceback_line(line, trimmed_line)) {
        if (closes_traceback(trimmed_line)) section_ = Section::listing;
        return RunLine::own;
    }
    section_ = Section::listing;
    return read_in_sections(trimmed_line);
}

bool PytestRunReader::read_rule(std::string_view rule_name) {
    if (!in_run() && !names_a_run_section(rule_name)) return false;
    if (is_run_summary(rule_name)) {
        section_ = Section::after_run;
    } else if (rule_name.ends_with("test session starts")) {
        section_ = Section::header;
    } else if (rule_name == "short test summary info" || heads_failure_reports(rule_name)) {
        section_ = Section::listing;
    } else {
        section_ = Section::quoted;
    }
    return true;
}

// Before the run, its first line of pytest's shapes opens it; after its
// closing summary, only a result or test id line opens another.
bool PytestRunReader::opens_run(std::string_view trimmed_line) {
    const bool opens =
        section_ == Section::before_run
            ? !trimmed_line.empty() && is_listing_line(trimmed_line) && !is_stray_failure_line(trimmed_line)
            : parse_test_result(trimmed_line).has_value() || is_test_id_line(trimmed_line);
    if (!opens) return false;
    section_ = Section::listing;
    read_in_sections(trimmed_line);
    return true;
}

}  // namespace zantibrel

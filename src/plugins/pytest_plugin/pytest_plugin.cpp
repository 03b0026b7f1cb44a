// The pytest compaction: the report of a run read line by line, failures kept, passes counted.
#include <algorithm>
#include <initializer_list>

#include "base/utils/command_prompt.hpp"
#include "base/utils/error_words.hpp"
#include "base/utils/line_rules.hpp"
#include "base/utils/saturating_sum.hpp"
#include "base/utils/text_search.hpp"
#include "base/utils/unicode_space.hpp"
#include "plugins/infra_tools_common/infra_tools_common.hpp"
#include "plugins/plugin_support/left_out_lines.hpp"
#include "plugins/plugin_support/suppressed_lines_note.hpp"
#include "plugins/pytest_plugin/parser.hpp"
#include "plugins/pytest_plugin/pytest_plugin.hpp"
#include "plugins/pytest_plugin/run_reader.hpp"

namespace zantibrel {

namespace {

constexpr std::size_t kMaxDetailLinesPerFailure = 12;

bool is_failed_or_error_line(std::string_view trimmed) {
    return trimmed.starts_with("FAILED ") || trimmed.starts_with("ERROR ");
}

bool is_xdist_line(std::string_view trimmed) {
    return (contains_ignoring_ascii_case(trimmed, "created:") && contains_ignoring_ascii_case(trimmed, "worker")) ||
           contains_ignoring_ascii_case(trimmed, "scheduling tests via");
}

bool is_junitxml_line(std::string_view trimmed) {
    return starts_with_ignoring_ascii_case(trimmed, "generated xml file:") ||
           contains_ignoring_ascii_case(trimmed, "--junitxml") || contains_ignoring_ascii_case(trimmed, "junitxml=");
}

bool is_coverage_total_line(std::string_view trimmed) {
    return trimmed.starts_with("TOTAL ") && trimmed.find('%') != std::string_view::npos;
}

bool is_coverage_failure_line(std::string_view trimmed) {
    return contains_ignoring_ascii_case(trimmed, "coverage failure") ||
           contains_ignoring_ascii_case(trimmed, "required test coverage") ||
           contains_ignoring_ascii_case(trimmed, "failed to generate report");
}

// The lines the report writes as they read, where they stood: a place in a
// file, a short summary's entry, the count of tests collected, and what the
// parallel workers, the JUnit XML report and coverage said.
bool stands_in_report(std::string_view trimmed) {
    return is_source_location_line(trimmed) || is_failed_or_error_line(trimmed) || trimmed.starts_with("collected ") ||
           is_xdist_line(trimmed) || is_junitxml_line(trimmed) || is_coverage_total_line(trimmed) ||
           is_coverage_failure_line(trimmed);
}

// A place in a file that stands indented, under a heading of its own (a
// warning's location under the tests that raised it, in the warnings
// summary): it keeps its indentation, as written.
bool is_indented_place(std::string_view line, std::string_view trimmed) {
    return leading_unicode_space_size(line) > 0 && is_source_location_line(trimmed);
}

// pytest's section rules ("==== FAILURES ====", "____ test_x ____").
bool is_section_rule(std::string_view trimmed) {
    return section_rule_name(trimmed).has_value() || failure_header_name(trimmed).has_value();
}

// The closing summary of a run, with or without its rule.
std::optional<std::string_view> run_summary_of(std::string_view line) {
    const std::string_view trimmed = trim_unicode_space(line);
    const std::string_view summary = section_rule_name(trimmed).value_or(trimmed);
    if (!is_run_summary(summary)) return std::nullopt;
    return summary;
}

// The rule opening the failures or errors section ("==== FAILURES ====").
bool opens_failure_section(std::string_view trimmed) {
    if (!trimmed.starts_with("==")) return false;
    const std::string_view name = trim_unicode_space(trimmed.substr(0, trimmed.find_last_not_of('=') + 1));
    return name.ends_with(" FAILURES") || name.ends_with(" ERRORS");
}

// Whether the report writes a result of this status as a line of its own,
// naming its test; other results it only counts.
bool result_written(TestStatus status) {
    return status == TestStatus::Failed || status == TestStatus::Error || status == TestStatus::Rerun;
}

// A result line as the run wrote it, space runs made one and the file of its
// test id a path placeholder: its worker, status and share done stay.
std::string written_result(std::string_view trimmed, std::string_view test_id, const PluginContext& context) {
    const auto id_at = static_cast<std::size_t>(test_id.data() - trimmed.data());
    std::string line = collapse_space_runs(trimmed.substr(0, id_at));
    if (!line.empty()) line += ' ';
    line += compact_test_id(test_id, context);
    const std::string tail = collapse_space_runs(trimmed.substr(id_at + test_id.size()));
    if (!tail.empty()) line += ' ' + tail;
    return line;
}

// What the report keeps of the lines it reads.
struct PytestReport {
    PytestCounts counts;
    std::vector<std::string> failure_lines;
    // Lines between the failure lines, each with the number of failure lines
    // before it: other tools' lines met inside the run, as written, and the
    // notes counting the run's own lines the report leaves out, where they
    // stood.
    std::vector<std::pair<std::size_t, std::string>> between_lines;
    LeftOutLines left_out{"other"};
    // Detail lines read since the last failure header: each failure keeps
    // its first ones, and the count of the rest stands where they were.
    std::size_t section_details = 0;

    void end_left_out_run() {
        if (std::optional<std::string> note = left_out.take_note()) {
            between_lines.emplace_back(failure_lines.size(), std::move(*note));
        }
    }

    // A failure line, after the note for the lines left out before it.
    void keep(std::string line) {
        end_left_out_run();
        failure_lines.push_back(std::move(line));
    }

    void close_failure_section() {
        if (section_details > kMaxDetailLinesPerFailure) {
            keep(suppressed_lines_note(section_details - kMaxDetailLinesPerFailure, "more failure detail"));
        }
        section_details = 0;
    }

    void add_failure_detail(std::string_view trimmed) {
        ++section_details;
        if (section_details <= kMaxDetailLinesPerFailure) keep(collapse_space_runs(trimmed));
    }

    // Every result counts; whether the report writes its line. A result it
    // only counts is a line left out: the counts line counts tests, not the
    // lines naming them.
    bool add_result(const TestResult& result, std::string_view trimmed, const PluginContext& context) {
        std::uint64_t& counter = counts.of(result.status);
        counter = saturating_sum(counter, 1);
        if (!result_written(result.status)) return false;
        keep(written_result(trimmed, result.test_id, context));
        return true;
    }

    // The rules for one line, in order; the first that applies ends its
    // handling. Whether one applied: the report writes the line, or a line
    // of its own says it.
    bool read_line(std::string_view line, const PluginContext& context) {
        const std::string_view trimmed = trim_unicode_space(line);
        if (trimmed.starts_with("==")) close_failure_section();
        const bool opens_section = opens_failure_section(trimmed);
        if (opens_section) keep(collapse_space_runs(trimmed));
        if (const auto result = parse_test_result(trimmed)) return add_result(*result, trimmed, context);
        if (const auto name = failure_header_name(trimmed)) {
            close_failure_section();
            keep("__ " + std::string(*name) + " __");
        } else if (is_indented_place(line, trimmed)) {
            keep(std::string(line));
        } else if (stands_in_report(trimmed)) {
            keep(collapse_space_runs(trimmed));
        } else if (is_pytest_failure_detail(trimmed) || trimmed == "E") {
            // "E" alone parts an explanation's paragraphs: a detail line too.
            add_failure_detail(trimmed);
        } else {
            return opens_section;
        }
        return true;
    }

    // The report's first line is the text's first line, as written: what
    // the report would make of it is not written a second time, while its
    // counts and the section it opens still count.
    void read_first_line(std::string_view line, const PluginContext& context) {
        const std::size_t failures = failure_lines.size();
        read_line(line, context);
        failure_lines.resize(failures);
    }

    void leave_out_line() { left_out.leave_out(); }

    // A line as written, where it stood: another tool's line met inside the
    // run, or one of the run's that names trouble.
    void keep_as_written(std::string_view line) {
        if (is_blank(line)) return;
        end_left_out_run();
        between_lines.emplace_back(failure_lines.size(), line);
    }

    OutputLines failure_and_foreign_lines() const {
        OutputLines lines;
        auto between = between_lines.begin();
        for (std::size_t i = 0; i <= failure_lines.size(); ++i) {
            for (; between != between_lines.end() && between->first == i; ++between) {
                lines.push_back(between->second);
            }
            if (i < failure_lines.size()) lines.push_back(failure_lines[i]);
        }
        return lines;
    }

    // Counts read from result lines speak for this slice alone (a run cut by
    // another voice's lines gives a counts line in each part) and say so;
    // counts read from the run's summary line speak for the run.
    std::string counts_line(bool from_result_lines) const {
        std::string line = "PYTEST: passed=" + std::to_string(counts.passed) +
                           " failed=" + std::to_string(counts.failed) + " skipped=" + std::to_string(counts.skipped) +
                           " errors=" + std::to_string(counts.errors) + " xfail=" + std::to_string(counts.xfail) +
                           " xpass=" + std::to_string(counts.xpass);
        if (counts.reruns != 0) line += " reruns=" + std::to_string(counts.reruns);
        if (from_result_lines) line += " in this block";
        return line;
    }
};

// The run's summary line ("== 2 failed, 3 passed in 1.1s ==") and its pairs:
// the first of the run's lines that is its closing summary. It is the run's
// verdict: the report writes it as the run wrote it, with its time and the
// kinds no counter holds (warnings, deselected), passing or failing.
struct SummaryLine {
    std::string_view line;
    std::vector<SummaryCount> pairs;
};

std::optional<SummaryLine> find_summary_line(const std::vector<std::string_view>& lines) {
    for (const std::string_view line : lines) {
        if (const auto summary = run_summary_of(line)) return SummaryLine{line, parse_summary_counts(*summary)};
    }
    return std::nullopt;
}

// The counts of the kinds a run's summary line names.
PytestCounts counts_named(const std::vector<SummaryCount>& pairs) {
    PytestCounts counts;
    for (const SummaryCount& pair : pairs) {
        if (std::uint64_t* counter = counts.of_kind(pair.kind)) *counter = saturating_sum(*counter, pair.count);
    }
    return counts;
}

// The run's verdict, which the report writes where its closing stands: none
// where it is the text's first line, which heads the report as written.
std::optional<std::string_view> verdict_written_apart(const std::optional<SummaryLine>& summary,
                                                      const char* first_line) {
    if (!summary || summary->line.data() == first_line) return std::nullopt;
    return summary->line;
}

// A line of the run the report would leave out that names trouble stands as
// written where it stood: the kit keeps every such line, and one left out
// would be counted and written again, out of its place.
bool stands_as_written(std::string_view line) { return names_trouble(trim_unicode_space(line)); }

// Whether some line of the report says more than its first line.
bool adds_to_first_line(const OutputLines& out, std::initializer_list<const OutputLines*> parts) {
    return !out.empty() && std::any_of(parts.begin(), parts.end(), [&](const OutputLines* part) {
        return std::any_of(part->begin(), part->end(), [&](const std::string& line) { return line != out.front(); });
    });
}

// The lines of the run that head an indented place the report keeps: the
// nearest line above it at less indentation, and the lines right above
// that one at its indentation (the other tests pytest lists over one
// warning), back to a blank line or a section's rule. A heading the report
// would leave out it writes as written, so that the place stands under
// what it belongs to.
std::vector<bool> headings_of_indented_places(const std::vector<std::pair<std::string_view, bool>>& run) {
    std::vector<bool> heads(run.size(), false);
    // The lines above the current one that a deeper line may stand under,
    // less indented the further up they stand.
    std::vector<std::pair<std::size_t, std::size_t>> open_headings;
    const auto mark_heading = [&](std::size_t at, std::size_t depth) {
        for (std::size_t i = at + 1; i-- > 0 && !heads[i];) {
            const std::string_view trimmed = trim_unicode_space(run[i].first);
            if (!run[i].second || trimmed.empty() || section_rule_name(trimmed) ||
                leading_unicode_space_size(run[i].first) != depth) {
                break;
            }
            heads[i] = true;
        }
    };
    for (std::size_t i = 0; i < run.size(); ++i) {
        const auto [line, owned] = run[i];
        if (is_blank(line)) {
            open_headings.clear();
            continue;
        }
        const std::size_t depth = leading_unicode_space_size(line);
        while (!open_headings.empty() && open_headings.back().second >= depth) open_headings.pop_back();
        if (owned && !open_headings.empty() && is_indented_place(line, trim_unicode_space(line))) {
            mark_heading(open_headings.back().first, open_headings.back().second);
        }
        open_headings.emplace_back(i, depth);
    }
    return heads;
}

// The slice's lines as the run reads them: the other tools' lines before
// the run's first own line and after its last, the lines between, each with
// whether the run owns it, and the run's own lines.
struct RunLines {
    std::vector<std::string_view> before;
    std::vector<std::pair<std::string_view, bool>> run;
    std::vector<std::string_view> after;
    std::vector<std::string_view> own;
};

// What a section quotes is the run's only where a later line of the run's
// own closes it: after the run's last own line, quoted lines are another
// tool's, as the run's output ended before them.
RunLines read_run_lines(const std::vector<std::string_view>& lines, bool after_a_run) {
    PytestRunReader reader(after_a_run);
    std::vector<RunLine> kinds(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) kinds[i] = reader.read(lines[i]);
    const std::size_t own_end =
        lines.size() - static_cast<std::size_t>(std::find(kinds.rbegin(), kinds.rend(), RunLine::own) - kinds.rbegin());
    std::vector<bool> owned(lines.size());
    RunLines read;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        owned[i] = kinds[i] == RunLine::own || (kinds[i] == RunLine::quoted && i < own_end);
        if (owned[i]) read.own.push_back(lines[i]);
    }
    const std::size_t first = static_cast<std::size_t>(std::find(owned.begin(), owned.end(), true) - owned.begin());
    const std::size_t end =
        lines.size() - static_cast<std::size_t>(std::find(owned.rbegin(), owned.rend(), true) - owned.rbegin());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i >= first && i < end) {
            read.run.emplace_back(lines[i], owned[i]);
        } else if (!is_blank(lines[i])) {
            (i < first ? read.before : read.after).push_back(lines[i]);
        }
    }
    return read;
}

}  // namespace

std::uint64_t& PytestCounts::of(TestStatus status) {
    switch (status) {
        case TestStatus::Passed:
            return passed;
        case TestStatus::Failed:
            return failed;
        case TestStatus::Skipped:
            return skipped;
        case TestStatus::Error:
            return errors;
        case TestStatus::Xfail:
            return xfail;
        case TestStatus::Xpass:
            return xpass;
        case TestStatus::Rerun:
            break;
    }
    return reruns;
}

std::uint64_t* PytestCounts::of_kind(std::string_view kind) {
    if (kind == "passed") return &passed;
    if (kind == "failed") return &failed;
    if (kind == "skipped") return &skipped;
    if (kind == "error" || kind == "errors") return &errors;
    if (kind == "xfailed") return &xfail;
    if (kind == "xpassed") return &xpass;
    if (kind == "rerun" || kind == "reruns") return &reruns;
    return nullptr;
}

std::string compact_test_id(std::string_view test_id, const PluginContext& context) {
    const std::size_t separator = test_id.find("::");
    if (separator == std::string_view::npos) return std::string(test_id);
    return context.tokenize_path(test_id.substr(0, separator)) + std::string(test_id.substr(separator));
}

bool is_pytest_failure_detail(std::string_view trimmed_line) {
    return trimmed_line.starts_with("E   ") || trimmed_line.starts_with('>') ||
           trimmed_line.find("AssertionError") != std::string_view::npos ||
           trimmed_line.find("ModuleNotFoundError") != std::string_view::npos ||
           trimmed_line.find("FixtureLookupError") != std::string_view::npos;
}

bool pytest_owns_line(std::string_view trimmed_line) {
    return parse_test_result(trimmed_line) || is_failed_or_error_line(trimmed_line) || is_xdist_line(trimmed_line) ||
           is_junitxml_line(trimmed_line) || is_coverage_total_line(trimmed_line) ||
           is_coverage_failure_line(trimmed_line) || is_pytest_failure_detail(trimmed_line) ||
           is_section_rule(trimmed_line) || is_source_location_line(trimmed_line) ||
           run_summary_of(trimmed_line).has_value();
}

namespace {

// The line that heads a run's report as written: the command that printed
// the run where the text opens with it, else the run's first line, whatever
// another tool printed above it.
std::string_view report_head(const std::vector<std::string_view>& lines, const RunLines& read) {
    const auto first = std::find_if_not(lines.begin(), lines.end(), is_blank);
    return is_command_line(*first) ? *first : read.run.front().first;
}

// The report of one run; the input itself when nothing past the run's first
// line was recognised. The run's first line heads its report as written,
// whatever stands above it: other tools' lines before, inside and after the
// run come back as written, where they stood. A text that follows another
// run's closing summary is read from past that run.
std::string compact_pytest_run(std::string_view text, const PluginContext& context, bool after_a_run) {
    const std::vector<std::string_view> lines = split_lines_crlf_or_lf(text);
    const RunLines read = read_run_lines(lines, after_a_run);
    if (read.run.empty()) return std::string(text);
    const std::string_view head = report_head(lines, read);
    const char* const first_line = head.data();
    const std::optional<SummaryLine> summary = find_summary_line(read.own);
    const std::optional<std::string_view> verdict = verdict_written_apart(summary, first_line);
    const std::vector<bool> headings = headings_of_indented_places(read.run);
    PytestReport report;
    for (std::size_t i = 0; i < read.run.size(); ++i) {
        const auto [line, owned] = read.run[i];
        if (!owned) {
            report.keep_as_written(line);
        } else if (line.data() == first_line) {
            report.read_first_line(line, context);
        } else if (report.read_line(line, context) || is_blank(line) || (verdict && line.data() == verdict->data())) {
            continue;
        } else if (stands_as_written(line) || headings[i]) {
            report.keep_as_written(line);
        } else {
            report.leave_out_line();
        }
    }
    report.close_failure_section();
    report.end_left_out_run();
    const bool from_result_lines = !report.counts.all_zero();
    // Without a single result line, the counts come from the run's summary line.
    if (summary && !from_result_lines) report.counts = counts_named(summary->pairs);

    OutputLines head_line;
    push_first_nonempty_line(head_line, head);
    OutputLines opening;
    if (!report.counts.all_zero()) opening.push_back(report.counts_line(from_result_lines));
    OutputLines closing;
    if (verdict) closing.push_back(collapse_space_runs(*verdict));
    if (!adds_to_first_line(head_line, {&opening, &report.failure_lines, &closing})) return std::string(text);

    // Other tools' lines stand above the head or under it, where they stood;
    // the head is written once.
    OutputLines out;
    for (const std::string_view line : read.before) {
        if (line.data() < first_line) out.emplace_back(line);
    }
    append_lines(out, std::move(head_line));
    for (const std::string_view line : read.before) {
        if (line.data() > first_line) out.emplace_back(line);
    }
    append_lines(out, std::move(opening));
    append_lines(out, report.failure_and_foreign_lines());
    append_lines(out, std::move(closing));
    for (const std::string_view line : read.after) out.emplace_back(line);
    return join_lines(out);
}

}  // namespace

// A run ends at its closing summary: what follows is the next run's output
// or another tool's, read as a report of its own, so that no run's verdict
// moves past the next run's lines and no run's lines are counted as another's.
std::string compact_pytest(std::string_view text, const PluginContext& context) {
    std::string out;
    std::size_t run_start = 0;
    // Each report joined to the last by one line feed, as a report's own lines are.
    const auto append_run = [&](std::size_t end) {
        std::string report = compact_pytest_run(text.substr(run_start, end - run_start), context, run_start > 0);
        if (report.ends_with('\n')) report.pop_back();
        if (report.ends_with('\r')) report.pop_back();
        if (run_start > 0) out += '\n';
        out += report;
        run_start = end;
    };
    for_each_line_piece(text, [&](const LinePiece& piece) {
        const std::size_t end = static_cast<std::size_t>(piece.raw.data() - text.data()) + piece.raw.size();
        if (end < text.size() && run_summary_of(piece.content)) append_run(end);
    });
    if (run_start == 0) return compact_pytest_run(text, context, false);
    append_run(text.size());
    return out;
}

}  // namespace zantibrel

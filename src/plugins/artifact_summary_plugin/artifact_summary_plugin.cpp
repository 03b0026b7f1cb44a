// artifact_summary's JUnit and SARIF summary lines, and the plugin's description functions.

#include <algorithm>
#include <map>
#include <string>

#include <fmt/format.h>

#include "base/utils/line_rules.hpp"
#include "base/utils/unicode_space.hpp"
#include "base/utils/utf8.hpp"
#include "base/slice/slice_input.hpp"
#include "plugins/artifact_summary_plugin/artifact_summary_plugin.hpp"
#include "plugins/artifact_summary_plugin/parser.hpp"
#include "plugins/infra_tools_common/infra_tools_common.hpp"
#include "plugins/plugin_support/left_out_lines.hpp"
#include "plugins/plugin_support/plugin_text_output.hpp"

namespace zantibrel {

namespace {

// Equal whether or not the slice matched: the dispatcher only ranks matching
// plugins by it.
constexpr float kConfidence = 1.0f;
// These counts cap what the JUnit lines and the rule list show. The byte limits below apply to a
// message before truncate adds its three dots, so a cut message can run slightly past them.
constexpr std::size_t kMaxFailingLines = 10;
constexpr std::size_t kMaxSkippedSamples = 4;
constexpr std::size_t kMessageBytes = 260;
constexpr std::size_t kReasonBytes = 120;
constexpr std::size_t kSarifMessageBytes = 180;
constexpr std::size_t kMaxRules = 6;

// An empty name becomes "?", so the suite and test fields written with it are never blank.
std::string compact_junit_name(std::string_view text) { return text.empty() ? std::string("?") : std::string(text); }

// With a class name "a.B" and a name "t1" this gives "a.B::t1". Without a class name the test name
// stands alone, or "?" if that is empty too.
std::string compact_test_name(const JunitCase& item) {
    if (item.classname.empty()) return compact_junit_name(item.name);
    return compact_junit_name(item.classname) + "::" + item.name;
}

// Three decimals are always written, so 1.5 becomes "1.500s".
std::string seconds(double time) { return fmt::format("{:.3f}s", time); }

// The first failing cases, one line each; the rest counted after them.
void push_failing_lines(std::vector<std::string>& out, const JunitReport& report) {
    std::size_t written = 0;
    LeftOutLines later_failures("further failing test");
    for (const JunitCase& item : report.cases) {
        if (item.status != JunitStatus::failure && item.status != JunitStatus::error) continue;
        // The loop goes on past the cap instead of breaking, because the remaining failures still
        // have to be counted: with 13 failing cases, 10 get a line and 3 go to later_failures.
        if (written == kMaxFailingLines) {
            later_failures.leave_out();
            continue;
        }
        out.push_back(std::string("!JUNIT|") + (item.status == JunitStatus::failure ? "FAIL" : "ERROR") +
                      "|suite=" + compact_junit_name(item.suite) + " test=" + compact_test_name(item) +
                      " time=" + seconds(item.time) + " msg=" + truncate(one_line(item.message), kMessageBytes));
        ++written;
    }
    later_failures.push_note(out);
}

// Gathers the first skipped cases in report order on a single line, each with its reason if it has
// one. Cases past the cap get no note here; the skipped= total on the summary line is the report's
// own counter.
void push_skipped_sample(std::vector<std::string>& out, const JunitReport& report) {
    std::vector<std::string> items;
    for (const JunitCase& item : report.cases) {
        if (items.size() == kMaxSkippedSamples) break;
        if (item.status != JunitStatus::skipped) continue;
        items.push_back(item.message.empty()
                            ? compact_test_name(item)
                            : compact_test_name(item) + " reason=" + truncate(one_line(item.message), kReasonBytes));
    }
    // A report with no skipped case gets no line at all.
    if (!items.empty()) out.push_back("JUNIT|SKIP|sample=" + join_with(items, ","));
}

// "(N things omitted)": how many elements of a kind the summary leaves out.
std::string omitted_note(std::uint64_t count, std::string_view one, std::string_view many) {
    // Only a count of 1 takes the singular: "(1 property omitted)", "(3 properties omitted)".
    // Callers check for zero first, so no note about nothing is written.
    return fmt::format("({} {} omitted)", count, count == 1 ? one : many);
}

// The properties kept, then how many were left out.
void push_properties(std::vector<std::string>& out, const JunitReport& report) {
    // The line is still written when no property was kept but some were left out; it then holds
    // the note alone.
    if (report.props.empty() && report.props_left_out == 0) return;
    std::vector<std::string> items;
    for (const auto& [key, value] : report.props) items.push_back(key + "=" + value);
    if (report.props_left_out != 0) items.push_back(omitted_note(report.props_left_out, "property", "properties"));
    out.push_back("JUNIT|PROPS|" + join_with(items, " "));
}

void push_slowest(std::vector<std::string>& out, const JunitReport& report) {
    if (report.slowest) {
        out.push_back("JUNIT|SLOW|test=" + compact_test_name(*report.slowest) +
                      " time=" + seconds(report.slowest->time));
    }
}

// Counts how often each rule occurs in the results it is given, which are the ones the parser kept
// and not the full total. The map is ordered by rule name, so the cap keeps the first six names in
// byte order, not the six most frequent rules.
std::string rules_line(const std::vector<SarifResult>& results) {
    std::map<std::string, std::size_t> counts;
    for (const SarifResult& result : results) ++counts[result.rule];
    std::vector<std::string> items;
    for (const auto& [rule, count] : counts) {
        if (items.size() == kMaxRules) break;
        items.push_back(rule + "=" + std::to_string(count));
    }
    return "SARIF|RULES|" + join_with(items, ",");
}

// The text after the report's root element is the next text, as written
// and in its place after the summary: the line the root closed on goes on
// with it.
void push_text_after_report(std::vector<std::string>& out, std::string_view after) {
    // Only the line feed that ends the root's own line is dropped at the front, so further blank
    // lines and indentation there survive. At the end, all line feeds go.
    if (after.starts_with('\n')) after.remove_prefix(1);
    while (after.ends_with('\n')) after.remove_suffix(1);
    if (!trim_unicode_space(after).empty()) out.emplace_back(after);
}

}  // namespace

// Each line break character is replaced by one space, so "\r\n" yields two before the runs are
// collapsed. Callers flatten a message before truncating it, so the byte limit applies to the
// flattened text.
std::string one_line(std::string_view text) {
    std::string flat(text);
    std::replace_if(
        flat.begin(), flat.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
    return collapse_space_runs(flat);
}

// A text of exactly max bytes is returned whole, without dots. The limit is in bytes, not
// characters, hence the UTF-8 aware cut.
std::string truncate(std::string_view text, std::size_t max) {
    if (text.size() <= max) return std::string(text);
    return std::string(truncate_utf8(text, max)) + "...";
}

// The totals come from the report's counters and not from its cases, so the caps on the detail
// lines don't change them. The order of the calls below is the order of the output lines.
std::vector<std::string> render_junit_summary(const JunitReport& report) {
    std::vector<std::string> out;
    out.push_back(fmt::format("JUNIT|SUMMARY|suites={} tests={} failures={} errors={} skipped={} time={}",
                              report.suites, report.tests, report.failures, report.errors, report.skipped,
                              seconds(report.time)));
    push_properties(out, report);
    push_failing_lines(out, report);
    push_skipped_sample(out, report);
    push_slowest(out, report);
    if (report.outputs_left_out != 0)
        out.push_back(omitted_note(report.outputs_left_out, "captured output", "captured outputs"));
    return out;
}

std::vector<std::string> render_sarif_summary(const SarifSummary& summary) {
    std::vector<std::string> out;
    out.push_back(fmt::format("SARIF|SUMMARY|runs={} results={} error={} warning={} note={} none={} tools=",
                              summary.runs, summary.total, summary.error, summary.warning, summary.note, summary.none) +
                  (summary.tools.empty() ? std::string("?") : join_with(summary.tools, ",")));
    for (const SarifResult& result : summary.results) {
        // The line number is optional: "src/a.c:12" with one, "src/a.c" without.
        out.push_back("!SARIF|RESULT|level=" + result.level + " rule=" + result.rule + " loc=" + result.uri +
                      (result.line ? std::string(":").append(std::to_string(*result.line)) : std::string()) +
                      " msg=" + truncate(one_line(result.message), kSarifMessageBytes));
    }
    // The parser keeps the first results; the others are counted where they stood.
    if (summary.total > summary.results.size()) {
        // With 50 results in total and 20 kept, the note counts 30. The comparison above also
        // keeps this unsigned subtraction from wrapping.
        out.push_back(suppressed_lines_note(summary.total - summary.results.size(), "further SARIF result"));
    }
    if (!summary.results.empty()) out.push_back(rules_line(summary.results));
    return out;
}

// JUnit is tried first, and a text that looks like JUnit but doesn't parse is not tried as SARIF.
// When no parse succeeds, only the opening line has been pushed before the final join.
std::string compact_artifact_summary(std::string_view text) {
    OutputLines out;
    push_first_nonempty_line(out, text);
    if (looks_like_junit(text)) {
        if (const auto report = parse_junit(text)) {
            for (std::string& line : render_junit_summary(*report)) out.push_back(std::move(line));
            for (const std::string& line : report->other_lines) out.push_back(line);
            // text_end is an offset into the very text given to parse_junit, so both calls must
            // use the same view.
            push_text_after_report(out, text.substr(report->text_end));
        }
    } else if (looks_like_sarif(text)) {
        if (const auto summary = parse_sarif(text)) {
            for (std::string& line : render_sarif_summary(*summary)) out.push_back(std::move(line));
        }
    }
    return join_lines_or_original(std::move(out), text);
}

// The looks_like checks get lowered, trimmed text here but the text as written in
// compact_artifact_summary, so a change to them has to work for both.
Detection ArtifactSummaryDescription::detect(const SliceInput& slice) {
    const std::string_view lower = trim_unicode_space(slice.lower_text());
    return {looks_like_junit(lower) || looks_like_sarif(lower), kConfidence};
}

DetectLiterals ArtifactSummaryDescription::detect_literals() { return {{}, {"<testsuite", "\"runs\""}}; }

// The first error line is handled before shorter_text_output, so that call receives the final
// text, not a draft that grows afterwards.
std::optional<PluginOutput> ArtifactSummaryDescription::compress(const SliceInput& slice,
                                                                 const PluginContext& /*context*/) {
    const std::string_view text = slice.text();
    return shorter_text_output(NAME, text, retain_first_error_line(text, compact_artifact_summary(text)));
}

}  // namespace zantibrel

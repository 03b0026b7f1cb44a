// The protoc compaction: diagnostics listed with path placeholders, a quiet run said in one line.
#include "plugins/protobuf_plugin/protobuf_plugin.hpp"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "base/utils/regex.hpp"
#include "base/utils/line_rules.hpp"
#include "base/utils/text_search.hpp"
#include "base/utils/unicode_pattern.hpp"
#include "base/utils/unicode_space.hpp"
#include "plugins/infra_tools_common/infra_tools_common.hpp"
#include "plugins/plugin_support/command_word.hpp"
#include "plugins/plugin_support/counted_lines.hpp"

namespace zantibrel {

namespace {

// Warnings are listed only while the list is short; errors always are.
constexpr std::size_t kWarningRoom = 6;

const Regex& diagnostic_regex() {
    static const Regex regex(unicode_pattern("^([^:\\s]+\\.proto):(\\d+):(?:(\\d+):)?\\s*(warning|error):\\s*(.+)$"));
    return regex;
}

// The one line said about output without diagnostics (generated files, a
// descriptor set or the compiler's version) and the compiler's lines it
// stands for.
struct ReportLine {
    std::string line;
    bool (*stands_for)(std::string_view trimmed);
};

bool is_generated_line(std::string_view trimmed) { return trimmed.size() >= 10 && trimmed.starts_with("Generated "); }

bool is_descriptor_line(std::string_view trimmed) {
    return trimmed.starts_with("Writing descriptor set") || trimmed.starts_with("Included files: ");
}

bool is_version_line(std::string_view trimmed) { return trimmed.starts_with("libprotoc "); }

std::optional<ReportLine> report_line(std::string_view text) {
    const std::vector<std::string_view> lines = split_lines_crlf_or_lf(text);
    std::size_t generated = 0;
    for (const std::string_view line : lines) {
        if (line.size() >= 10 && line.starts_with("Generated ")) ++generated;
    }
    if (generated > 0) return ReportLine{"GENERATED: " + std::to_string(generated) + " files", is_generated_line};
    if (text.find("Writing descriptor set") != std::string_view::npos) {
        constexpr std::string_view kIncluded = "Included files: ";
        for (const std::string_view line : lines) {
            if (line.size() > 15 && line.starts_with(kIncluded)) {
                return ReportLine{"DESCRIPTOR: files=" + std::string(line.substr(kIncluded.size())),
                                  is_descriptor_line};
            }
        }
        return ReportLine{"DESCRIPTOR: files=?", is_descriptor_line};
    }
    if (const auto version = first_line_starting_with(text, "libprotoc ")) {
        return ReportLine{std::string(*version), is_version_line};
    }
    return std::nullopt;
}

// The compiler's own lines that are no diagnostic: its command line, its
// version, the files it generated and its descriptor set.
bool is_protoc_status_line(std::string_view trimmed) {
    const std::string_view name = command_name(trimmed);
    return equals_ignoring_ascii_case(name, "protoc") || trimmed.starts_with("libprotoc ") ||
           trimmed.starts_with("Generated ") || trimmed.starts_with("Writing descriptor set") ||
           trimmed.starts_with("Included files: ");
}

bool reads_as_protoc_line(std::string_view line) {
    const std::string_view name = command_name(line);
    if (equals_ignoring_ascii_case(name, "protoc") || equals_ignoring_ascii_case(name, "libprotoc")) return true;
    return first_word(line).find(".proto:") != std::string_view::npos ||
           starts_with_ignoring_ascii_case(trim_start_unicode_space(line), "type \"");
}

// A status line after the first: a command line stays, saying which run the
// lines after it are of; any other is counted where it stood, unless the
// report line stands for it. Returns whether the line stays.
bool take_status_line(CountedLines& out, std::string_view trimmed, const std::optional<ReportLine>& report) {
    if (equals_ignoring_ascii_case(command_name(trimmed), "protoc")) {
        out.keep(std::string(trimmed));
        return true;
    }
    if (!report || !report->stands_for(trimmed)) out.leave_out("protoc status");
    return false;
}

// Another tool's line, a failure line among them, stands as written: a code
// frame's caret keeps its column. The first line heads the output trimmed,
// and is written once.
std::string_view as_written(bool first, std::string_view trimmed, std::string_view line) {
    return first ? trimmed : line;
}

}  // namespace

bool reads_as_protoc_output(std::string_view text) { return any_line_content(text, reads_as_protoc_line); }

bool protobuf_owns_line(std::string_view trimmed_line) { return diagnostic_regex().is_match(trimmed_line); }

std::string compact_protobuf(std::string_view text, const PluginContext& context) {
    OutputLines lines;
    push_first_nonempty_line(lines, text);
    // Every line's diagnostic read once; whether any line is a diagnostic or
    // a failure decides whether a report line speaks for the run.
    const std::vector<std::string_view> text_lines = split_lines_crlf_or_lf(text);
    std::vector<std::optional<RegexMatch>> diagnostics_read;
    diagnostics_read.reserve(text_lines.size());
    bool reports_trouble = false;
    for (const std::string_view line : text_lines) {
        const std::string_view t = trim_unicode_space(line);
        diagnostics_read.push_back(diagnostic_regex().find(t));
        reports_trouble = reports_trouble || diagnostics_read.back() || is_failure_line(t);
    }
    std::optional<ReportLine> report;
    if (!reports_trouble) report = report_line(text);
    CountedLines diagnostics;
    std::size_t errors = 0;
    std::size_t warnings = 0;
    // The diagnostics listed: lines of other tools kept among them, where
    // they stood, take no warning's room, failing or not.
    std::size_t listed = 0;
    // The compiler's own lines written (the first, the diagnostics, the
    // failures, its command lines): other tools' lines and notes alone make no report.
    std::size_t own_lines = lines.size();
    bool first_passed = false;
    for (std::size_t i = 0; i < text_lines.size(); ++i) {
        const std::string_view t = trim_unicode_space(text_lines[i]);
        if (t.empty()) continue;
        // The first line heads the output, written apart.
        const bool first = !std::exchange(first_passed, true);
        if (const std::optional<RegexMatch>& diagnostic = diagnostics_read[i]) {
            // Every diagnostic's file enters the dictionary, listed or not,
            // so placeholder numbers do not depend on the room left.
            const std::string file = context.tokenize_path(*diagnostic->groups[1]);
            const bool is_error = *diagnostic->groups[4] == "error";
            ++(is_error ? errors : warnings);
            if (!is_error && listed >= kWarningRoom) {
                diagnostics.leave_out("warning");
                continue;
            }
            ++listed;
            ++own_lines;
            diagnostics.keep(std::string(*diagnostic->groups[4]) + " " + file + ":" +
                             std::string(*diagnostic->groups[2]) + ": " + collapse_space_runs(*diagnostic->groups[5]));
        } else if (is_failure_line(t)) {
            diagnostics.keep(std::string(as_written(first, t, text_lines[i])));
            ++own_lines;
        } else if (!is_protoc_status_line(t)) {
            diagnostics.keep(std::string(as_written(first, t, text_lines[i])));
        } else if (!first && take_status_line(diagnostics, t, report)) {
            ++own_lines;
        }
    }
    if (errors + warnings > 0) {
        // The counts are this slice's, and say so: a run cut by another
        // voice's lines gives a count in each part.
        lines.push_back("PROTOC: " + std::to_string(errors) + " errors, " + std::to_string(warnings) +
                        " warnings in this block");
        ++own_lines;
    }
    append_lines(lines, std::move(diagnostics).take());
    if (report) {
        lines.push_back(std::move(report->line));
        ++own_lines;
    }
    // Other tools' lines alone make no report: the output stays as it came.
    if (own_lines < 2) return std::string(text);
    return join_lines_or_original(std::move(lines), text);
}

}  // namespace zantibrel

// The protoc compaction: diagnostics listed with path placeholders, a quiet run said in one line.
#include "plugins/protobuf_plugin/protobuf_plugin.hpp"

#include <optional>

#include "base/utils/regex.hpp"
#include "base/utils/line_rules.hpp"
#include "base/utils/text_search.hpp"
#include "base/utils/unicode_pattern.hpp"
#include "base/utils/unicode_space.hpp"
#include "plugins/infra_tools_common/infra_tools_common.hpp"
#include "plugins/plugin_support/command_word.hpp"
#include "plugins/plugin_support/left_out_lines.hpp"

namespace zantibrel {

namespace {

// Warnings are listed only while the list is short; errors always are.
constexpr std::size_t kWarningRoom = 6;

const Regex& diagnostic_regex() {
    static const Regex regex(unicode_pattern("^([^:\\s]+\\.proto):(\\d+):(?:(\\d+):)?\\s*(warning|error):\\s*(.+)$"));
    return regex;
}

// The one line said about output without diagnostics: generated files, a
// descriptor set or the compiler's version.
std::optional<std::string> report_line(std::string_view text) {
    const std::vector<std::string_view> lines = split_lines_crlf_or_lf(text);
    std::size_t generated = 0;
    for (const std::string_view line : lines) {
        if (line.size() >= 10 && line.starts_with("Generated ")) ++generated;
    }
    if (generated > 0) return "GENERATED: " + std::to_string(generated) + " files";
    if (text.find("Writing descriptor set") != std::string_view::npos) {
        constexpr std::string_view kIncluded = "Included files: ";
        for (const std::string_view line : lines) {
            if (line.size() > 15 && line.starts_with(kIncluded)) {
                return "DESCRIPTOR: files=" + std::string(line.substr(kIncluded.size()));
            }
        }
        return "DESCRIPTOR: files=?";
    }
    return as_line(first_line_starting_with(text, "libprotoc "));
}

// The compiler's lines that the report stands for without keeping them: its
// version, and a quiet run's generated files and descriptor set. Its command
// line is none of them: it says which command printed what follows, and
// stands where it stood.
bool is_protoc_status_line(std::string_view trimmed) {
    return trimmed.starts_with("libprotoc ") || trimmed.starts_with("Generated ") ||
           trimmed.starts_with("Writing descriptor set") || trimmed.starts_with("Included files: ");
}

bool reads_as_protoc_line(std::string_view line) {
    const std::string_view name = command_name(line);
    if (equals_ignoring_ascii_case(name, "protoc") || equals_ignoring_ascii_case(name, "libprotoc")) return true;
    return first_word(line).find(".proto:") != std::string_view::npos ||
           starts_with_ignoring_ascii_case(trim_start_unicode_space(line), "type \"");
}

}  // namespace

bool reads_as_protoc_output(std::string_view text) { return any_line_content(text, reads_as_protoc_line); }

bool protobuf_owns_line(std::string_view trimmed_line) { return diagnostic_regex().is_match(trimmed_line); }

std::string compact_protobuf(std::string_view text, const PluginContext& context) {
    OutputLines lines;
    push_first_nonempty_line(lines, text);
    const std::string_view first_line = lines.empty() ? std::string_view{} : std::string_view(lines.front());
    OutputLines diagnostics;
    std::size_t errors = 0;
    std::size_t warnings = 0;
    // The diagnostics listed: lines of other tools kept among them, where
    // they stood, take no warning's room, failing or not.
    std::size_t listed = 0;
    // Warnings past the room, counted where they stood.
    LeftOutLines left_out{"warning"};
    // Lines of other tools, which alone make no report.
    std::size_t other_lines = 0;
    for (const std::string_view line : split_lines_crlf_or_lf(text)) {
        const std::string_view t = trim_unicode_space(line);
        if (const auto diagnostic = diagnostic_regex().find(t)) {
            // Every diagnostic's file enters the dictionary, listed or not,
            // so placeholder numbers do not depend on the room left.
            const std::string file = context.tokenize_path(*diagnostic->groups[1]);
            const bool is_error = *diagnostic->groups[4] == "error";
            ++(is_error ? errors : warnings);
            if (!is_error && listed >= kWarningRoom) {
                left_out.leave_out();
                continue;
            }
            ++listed;
            left_out.push_note(diagnostics);
            diagnostics.push_back(std::string(*diagnostic->groups[4]) + " " + file + ":" +
                                  std::string(*diagnostic->groups[2]) + ": " +
                                  collapse_space_runs(*diagnostic->groups[5]));
        } else if (!t.empty() && (is_failure_line(t) || !is_protoc_status_line(t))) {
            // Another tool's line, a failure line among them, stands as written: a code frame's
            // caret keeps its column. The heading is written once.
            left_out.push_note(diagnostics);
            diagnostics.emplace_back(t == first_line ? t : line);
            other_lines += is_failure_line(t) ? 0 : 1;
        }
    }
    left_out.push_note(diagnostics);
    if (errors + warnings > 0) {
        // The counts are this slice's, and say so: a run cut by another
        // voice's lines gives a count in each part.
        lines.push_back("PROTOC: " + std::to_string(errors) + " errors, " + std::to_string(warnings) +
                        " warnings in this block");
    }
    append_lines(lines, std::move(diagnostics));
    if (lines.size() - other_lines < 2) {
        if (auto line = report_line(text)) lines.push_back(std::move(*line));
    }
    // Other tools' lines alone make no report: the output stays as it came.
    if (lines.size() - other_lines < 2) return std::string(text);
    return join_lines_or_original(std::move(lines), text);
}

}  // namespace zantibrel

// bazel's compactor: the first line and the result lines of a Bazel run.

#include <algorithm>
#include <array>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "base/utils/command_prompt.hpp"
#include "base/utils/line_rules.hpp"
#include "base/utils/text_search.hpp"
#include "base/utils/unicode_space.hpp"
#include "plugins/bazel_plugin/bazel_plugin.hpp"
#include "plugins/infra_tools_common/infra_tools_common.hpp"
#include "plugins/plugin_support/counted_lines.hpp"
#include "plugins/plugin_support/suppressed_lines_note.hpp"

namespace zantibrel {

namespace {

constexpr std::array<std::string_view, 5> kInfoResults = {"info: analyzed", "info: found", "info: elapsed time",
                                                          "info: build completed", "info: build did not complete"};

std::optional<std::string_view> first_rest_after(std::span<const std::string_view> lines, std::string_view prefix) {
    for (const std::string_view line : lines) {
        if (line.starts_with(prefix)) return line.substr(prefix.size());
    }
    return std::nullopt;
}

bool starts_ignoring_ascii_case(std::string_view text, std::string_view lower_prefix) {
    return text.size() >= lower_prefix.size() &&
           contains_ignoring_ascii_case(text.substr(0, lower_prefix.size()), lower_prefix);
}

bool is_target_result(std::string_view line) {
    if (!line.starts_with("//")) return false;
    return line.find(" PASSED ") != std::string_view::npos || line.find(" FAILED ") != std::string_view::npos ||
           line.ends_with(" PASSED") || line.ends_with(" FAILED");
}

bool is_result_line(std::string_view line) {
    for (const std::string_view prefix : kInfoResults) {
        if (starts_ignoring_ascii_case(line, prefix)) return true;
    }
    return contains_ignoring_ascii_case(line, "processes:") || contains_ignoring_ascii_case(line, "undefined:") ||
           starts_ignoring_ascii_case(line, "build label:") || starts_ignoring_ascii_case(line, "build target:") ||
           is_target_result(line) || is_failure_line(line);
}

// Whether a line is one the version line stands for.
bool names_the_build(std::string_view line) {
    return line.starts_with("Build label: ") || line.starts_with("Build target: ");
}

// A line `bazel version` prints: "Build label: 7.4.1", "Build time: …",
// bazelisk's "Bazelisk version: v1.19.0".
bool is_version_output(std::string_view line) {
    const std::size_t colon = line.find(": ");
    if (colon == std::string_view::npos) return false;
    const std::string_view key = line.substr(0, colon);
    return key == "Bazelisk version" ||
           (key.starts_with("Build ") &&
            key.find_first_not_of("abcdefghijklmnopqrstuvwxyz ", 6) == std::string_view::npos);
}

std::optional<std::string> version_line(std::span<const std::string_view> lines) {
    const auto version = first_rest_after(lines, "Build label: ");
    if (!version) return std::nullopt;
    const auto target = first_rest_after(lines, "Build target: ");
    return "VER " + std::string(*version) + (target ? " target=" + std::string(*target) : std::string());
}

// A line `bazel query` prints: a target's label alone ("//app:server"); a
// test's result names its target before its verdict.
bool is_target_label(std::string_view line) {
    return line.starts_with("//") && find_unicode_space(line) == std::string_view::npos;
}

std::optional<std::string> query_line(std::span<const std::string_view> lines) {
    std::vector<std::string_view> labels;
    for (const std::string_view line : lines) {
        if (is_target_label(line)) labels.push_back(line);
    }
    if (labels.empty()) return std::nullopt;
    return "TARGETS[" + std::to_string(labels.size()) + "]: " + join_with(labels, ", ");
}

// The one line a command's output without result lines still says
// something by: what its command did, or the build's label as written.
std::optional<std::string> fallback_line(std::string_view heading, const std::vector<std::string_view>& lines) {
    if (contains_ignoring_ascii_case(heading, "bazel query")) return std::string("TARGETS: 0");
    if (contains_ignoring_ascii_case(heading, "bazel sync")) return std::string("SYNC: repositories up-to-date");
    if (contains_ignoring_ascii_case(heading, "bazel clean")) return std::string("CLEAN: output base removed");
    for (const std::string_view line : lines) {
        if (line.starts_with("Build label:")) return std::string(line);
    }
    return std::nullopt;
}

// A one-line form, then every other line but those `stands_for` names: a
// result line as written (a build's verdict stands), any other counted
// where it stood.
template <class StandsFor>
void push_one_line_form(OutputLines& out, std::string line, std::span<const std::string_view> lines,
                        StandsFor&& stands_for) {
    out.push_back(std::move(line));
    CountedLines rest;
    for (const std::string_view input : lines) {
        if (input.empty() || stands_for(input)) continue;
        if (is_result_line(input)) {
            rest.keep(collapse_space_runs(input));
        } else {
            rest.leave_out("other");
        }
    }
    append_lines(out, std::move(rest).take());
}

constexpr std::string_view kTestOutputHeader = "==================== Test output for ";
constexpr std::size_t kTestOutputLines = 12;

// The result lines, and the output of each failing test up to its first
// lines; every other line left out is counted where it stood.
class ResultReport {
public:
    void read(std::string_view line) {
        if (line.empty()) return;
        if (line.starts_with(kTestOutputHeader)) {
            keep(line);
            test_output_lines_ = 0;
            in_test_output_ = true;
        } else if (in_test_output_ && line.find_first_not_of('=') == std::string_view::npos) {
            in_test_output_ = false;
            write_count("more test output", more_test_output_);
            ++other_;
        } else if (is_result_line(line)) {
            keep(line);
        } else if (in_test_output_ && ++test_output_lines_ <= kTestOutputLines) {
            keep(line);
        } else {
            ++(in_test_output_ ? more_test_output_ : other_);
        }
    }

    bool kept_any() const { return kept_any_; }

    // The kept lines and counts, the last counts written.
    OutputLines finish() {
        write_count("more test output", more_test_output_);
        write_count("other", other_);
        return std::move(lines_);
    }

private:
    void keep(std::string_view line) {
        write_count("other", other_);
        lines_.push_back(collapse_space_runs(line));
        kept_any_ = true;
    }

    void write_count(std::string_view kind, std::size_t& count) {
        if (count > 0) lines_.push_back(suppressed_lines_note(count, kind));
        count = 0;
    }

    OutputLines lines_;
    std::size_t other_ = 0;
    std::size_t more_test_output_ = 0;
    std::size_t test_output_lines_ = 0;
    bool in_test_output_ = false;
    bool kept_any_ = false;
};

// One command's output: the line that heads it (its command line, or the
// text's first line), trimmed, and its lines after it, as written.
struct CommandOutput {
    std::string_view heading;
    std::vector<std::string_view> written;
    // Whether a command line heads it, and whether that command runs Bazel.
    bool opened_by_command = false;
    bool runs_bazel = false;

    // Whether Bazel printed it: its command runs Bazel, no command line
    // stands before it in a text read as Bazel's, or its lines are Bazel's
    // by the marks it opens its own lines with (a script that runs Bazel).
    bool bazels() const {
        if (!opened_by_command || runs_bazel) return true;
        if (written.empty()) return false;
        const std::string_view text(
            written.front().data(),
            static_cast<std::size_t>(written.back().data() + written.back().size() - written.front().data()));
        return std::any_of(BazelTool::KEYWORDS.begin(), BazelTool::KEYWORDS.end(),
                           [text](std::string_view mark) { return some_line_opens_with(text, mark); });
    }
};

// Whether a command line runs Bazel: a word of its command is Bazel's own
// name ("bazel", "bazelisk", "./tools/bazel"), wherever it stands in it
// ("cd ws && bazel build //...").
bool runs_bazel(std::string_view line) {
    const std::optional<std::string_view> command = command_line_command(line);
    bool runs = false;
    if (command) {
        for_each_unicode_word(*command, [&runs](std::string_view word) {
            const std::string_view name = word.substr(word.rfind('/') + 1);  // npos + 1 is the whole word
            runs = runs || name == "bazel" || name == "bazelisk";
        });
    }
    return runs;
}

// The text's commands' outputs: a command line ends the output before it
// and heads the next.
std::vector<CommandOutput> command_outputs(std::string_view text) {
    std::vector<CommandOutput> outputs;
    for_each_line_piece(text, [&outputs](const LinePiece& piece) {
        const std::string_view line = piece.content;
        if (outputs.empty() ? is_blank(line) : !is_command_line(line)) {
            if (!outputs.empty()) outputs.back().written.push_back(line);
            return;
        }
        outputs.push_back({trim_unicode_space(line), {}, !outputs.empty() || is_command_line(line), runs_bazel(line)});
    });
    return outputs;
}

// Where a one-line form's own lines end: at the first line after one of its
// own that is not (blank lines aside); what follows is the next output,
// read as such.
std::size_t own_lines_end(std::span<const std::string_view> lines, bool (*is_own)(std::string_view)) {
    bool seen = false;
    for (std::size_t at = 0; at < lines.size(); ++at) {
        if (lines[at].empty()) continue;
        if (is_own(lines[at])) {
            seen = true;
        } else if (seen) {
            return at;
        }
    }
    return lines.size();
}

// The output its one-line form stands for, read by the form's own lines
// alone, and the result report of the lines after them.
void push_form_and_report(OutputLines& out, std::string line, std::span<const std::string_view> lines,
                          std::size_t own_end, bool (*stands_for)(std::string_view)) {
    push_one_line_form(out, std::move(line), lines.first(own_end), stands_for);
    ResultReport report;
    for (const std::string_view rest : lines.subspan(own_end)) report.read(rest);
    append_lines(out, report.finish());
}

// Bazel's forms of one command's output after its heading (its lines
// trimmed); none where no form says anything of them.
std::optional<OutputLines> bazel_forms(std::string_view heading, const std::vector<std::string_view>& lines) {
    OutputLines out;
    if (contains_ignoring_ascii_case(heading, "bazel version")) {
        const std::size_t own_end = own_lines_end(lines, is_version_output);
        if (auto line = version_line(std::span(lines).first(own_end))) {
            push_form_and_report(out, std::move(*line), lines, own_end, names_the_build);
            return out;
        }
    }
    if (contains_ignoring_ascii_case(heading, "bazel query")) {
        const std::size_t own_end = own_lines_end(lines, is_target_label);
        if (auto line = query_line(std::span(lines).first(own_end))) {
            push_form_and_report(out, std::move(*line), lines, own_end, is_target_label);
            return out;
        }
    }
    ResultReport report;
    for (const std::string_view line : lines) report.read(line);
    if (report.kept_any()) return report.finish();
    if (auto line = fallback_line(heading, lines)) {
        // The line stands for itself where it is the build's label as written.
        const std::string written = *line;
        push_one_line_form(out, std::move(*line), lines, [&written](std::string_view l) { return l == written; });
        return out;
    }
    return std::nullopt;
}

}  // namespace

std::string compact_bazel(std::string_view text) {
    OutputLines out;
    bool compacted = false;
    for (const CommandOutput& output : command_outputs(text)) {
        out.emplace_back(output.heading);
        std::vector<std::string_view> lines;
        for (const std::string_view line : output.written) lines.push_back(trim_unicode_space(line));
        std::optional<OutputLines> forms;
        if (output.bazels()) forms = bazel_forms(output.heading, lines);
        compacted = compacted || forms.has_value();
        // Another tool's output, or Bazel's that no form reads, comes back
        // as written.
        if (forms) {
            append_lines(out, std::move(*forms));
        } else {
            out.insert(out.end(), output.written.begin(), output.written.end());
        }
    }
    return compacted && out.size() >= 2 ? join_lines(out) : std::string(text);
}

}  // namespace zantibrel

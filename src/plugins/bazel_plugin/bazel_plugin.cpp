// bazel's compactor: the first line and the result lines of a Bazel run.

#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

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

std::vector<std::string_view> trimmed_lines(std::string_view text) {
    std::vector<std::string_view> lines;
    for_each_line_piece(text, [&](const LinePiece& piece) { lines.push_back(trim_unicode_space(piece.content)); });
    return lines;
}

std::optional<std::string_view> first_rest_after(const std::vector<std::string_view>& lines, std::string_view prefix) {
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

std::optional<std::string> version_line(const std::vector<std::string_view>& lines) {
    const auto version = first_rest_after(lines, "Build label: ");
    if (!version) return std::nullopt;
    const auto target = first_rest_after(lines, "Build target: ");
    return "VER " + std::string(*version) + (target ? " target=" + std::string(*target) : std::string());
}

bool is_target_label(std::string_view line) { return line.starts_with("//"); }

std::optional<std::string> query_line(const std::vector<std::string_view>& lines) {
    std::vector<std::string_view> labels;
    for (const std::string_view line : lines) {
        if (is_target_label(line)) labels.push_back(line);
    }
    if (labels.empty()) return std::nullopt;
    return "TARGETS[" + std::to_string(labels.size()) + "]: " + join_with(labels, ", ");
}

// The one line a run without result lines still says something by.
std::optional<std::string> fallback_line(std::string_view text) {
    if (contains_ignoring_ascii_case(text, "bazel query")) return std::string("TARGETS: 0");
    if (contains_ignoring_ascii_case(text, "bazel sync")) return std::string("SYNC: repositories up-to-date");
    if (contains_ignoring_ascii_case(text, "bazel clean")) return std::string("CLEAN: output base removed");
    std::optional<std::string> label;
    for_each_line_piece(text, [&](const LinePiece& piece) {
        if (!label && piece.content.starts_with("Build label:")) label = std::string(piece.content);
    });
    return label;
}

// A one-line form, then every other line but the first (written apart) and
// those `stands_for` names: a result line as written (a build's verdict
// stands), any other counted where it stood.
template <class StandsFor>
void push_one_line_form(OutputLines& out, std::string line, const std::vector<std::string_view>& lines,
                        StandsFor&& stands_for) {
    out.push_back(std::move(line));
    CountedLines rest;
    bool first = true;
    for (const std::string_view input : lines) {
        if (input.empty() || std::exchange(first, false) || stands_for(input)) continue;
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
// lines; every other line left out is counted where it stood. The first
// line is the report's heading, written apart.
class ResultReport {
public:
    void read(std::string_view line) {
        if (line.empty()) return;
        if (!past_heading_) {
            past_heading_ = true;
        } else if (line.starts_with(kTestOutputHeader)) {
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
    bool past_heading_ = false;
    bool in_test_output_ = false;
    bool kept_any_ = false;
};

}  // namespace

std::string compact_bazel(std::string_view text) {
    OutputLines out;
    push_first_nonempty_line(out, text);
    const std::vector<std::string_view> lines = trimmed_lines(text);
    if (contains_ignoring_ascii_case(text, "bazel version")) {
        if (auto line = version_line(lines)) {
            push_one_line_form(out, std::move(*line), lines, names_the_build);
            return join_lines_or_original(std::move(out), text);
        }
    }
    if (contains_ignoring_ascii_case(text, "bazel query")) {
        if (auto line = query_line(lines)) {
            push_one_line_form(out, std::move(*line), lines, is_target_label);
            return join_lines_or_original(std::move(out), text);
        }
    }
    ResultReport report;
    for (const std::string_view line : lines) report.read(line);
    if (report.kept_any()) {
        append_lines(out, report.finish());
    } else if (auto line = fallback_line(text)) {
        // The line stands for itself where it is the build's label as written.
        const std::string written = *line;
        push_one_line_form(out, std::move(*line), lines,
                           [&written](std::string_view l) { return l == trim_unicode_space(written); });
    }
    return join_lines_or_original(std::move(out), text);
}

}  // namespace zantibrel

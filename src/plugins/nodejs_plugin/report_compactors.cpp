// The tsc and ESLint report compactors of the Node.js plugin: diagnostics kept, rules counted.
#include <algorithm>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/utils/line_rules.hpp"
#include "base/utils/text_search.hpp"
#include "base/utils/unicode_space.hpp"
#include "plugins/nodejs_plugin/compactors.hpp"
#include "plugins/nodejs_plugin/line_tests.hpp"
#include "plugins/plugin_support/code_frame.hpp"
#include "plugins/plugin_support/left_out_lines.hpp"
#include "plugins/plugin_support/suppressed_lines_note.hpp"

namespace zantibrel {

namespace {

using nodejs::is_eslint_file_header;
using nodejs::is_tsc_diagnostic;

constexpr std::size_t kTscKeptLines = 5;
constexpr std::size_t kEslintShownFindings = 4;
constexpr std::size_t kEslintTopRules = 2;

// Rule names in order of first appearance, so equal counts keep that order.
class RuleCounts {
public:
    void add(std::string_view rule) {
        const auto [it, inserted] = index_.try_emplace(rule, counts_.size());
        if (inserted) {
            counts_.emplace_back(rule, 1);
        } else {
            ++counts_[it->second].second;
        }
    }
    bool empty() const { return counts_.empty(); }
    std::string top_list(std::size_t how_many) const {
        std::vector<std::pair<std::string_view, std::uint64_t>> ordered = counts_;
        std::stable_sort(ordered.begin(), ordered.end(),
                         [](const auto& a, const auto& b) { return a.second > b.second; });
        std::string list;
        for (std::size_t i = 0; i < std::min(how_many, ordered.size()); ++i) {
            if (i > 0) list += ", ";
            list += std::string(ordered[i].first) + " (" + std::to_string(ordered[i].second) + ")";
        }
        return list;
    }

private:
    std::vector<std::pair<std::string_view, std::uint64_t>> counts_;
    std::unordered_map<std::string_view, std::size_t> index_;
};

}  // namespace

// The first diagnostics keep the lines that give their reasons; code frames
// and later diagnostics are counted where they were, and tsc's own total
// closes the run. The counts speak for this run alone and say so.
FoldResult compress_tsc_output_v2(RemainingLines lines, std::size_t* barren_lines) {
    std::uint64_t errors = 0, warnings = 0, frame_lines = 0, later_lines = 0;
    std::size_t kept_diagnostics = 0;
    bool keeping = false;
    std::vector<std::string_view> kept;
    std::optional<std::string_view> total_line;
    std::size_t consumed = 0, input_size = 0;
    for (const std::string_view line : lines) {
        if (is_tsc_diagnostic(line)) {
            ++(contains(line, " - error TS") ? errors : warnings);
            keeping = kept_diagnostics < kTscKeptLines;
            if (keeping) ++kept_diagnostics;
        } else if (line.starts_with("Found ")) {
            if (contains(line, " errors")) {
                ++consumed;
                input_size += line.size() + 1;
                total_line = line;
            }
            break;
        } else if (errors + warnings == 0 || line.starts_with("error Command")) {
            break;
        }
        ++consumed;
        input_size += line.size() + 1;
        if (is_blank(line)) continue;
        if (!keeping) {
            ++later_lines;
        } else if (is_code_frame_line(line)) {
            ++frame_lines;
        } else {
            kept.push_back(line);
        }
    }
    if (errors == 0 && warnings == 0) return barren_run(consumed, barren_lines);
    std::string text =
        "[TSC] " + std::to_string(errors) + " errors, " + std::to_string(warnings) + " warnings in this block\n";
    for (const std::string_view line : kept) (text += line) += '\n';
    if (frame_lines > 0) (text += suppressed_lines_note(frame_lines, "code frame")) += '\n';
    if (later_lines > 0) (text += suppressed_lines_note(later_lines, "further diagnostic")) += '\n';
    if (total_line) (text += *total_line) += '\n';
    if (text.size() >= input_size) return std::nullopt;
    return FoldedRun{std::move(text), consumed};
}

// The counts speak for the problem lines of this run alone (a report cut by
// another voice's lines gives a count in each part) and say so. Every file's
// header stays, with the first findings of the run; a file's later findings
// are counted under its header, where they stood.
FoldResult compress_eslint_output(RemainingLines lines, std::size_t* barren_lines) {
    std::uint64_t errors = 0, warnings = 0;
    RuleCounts rules;
    std::string report;
    LeftOutLines later_findings("eslint finding");
    std::size_t consumed = 0, shown_findings = 0;
    for (const std::string_view line : lines) {
        if (is_eslint_file_header(line)) {
            later_findings.append_note(report);
            append_line(report, line);
        } else if (nodejs::starts_with_numeric(line)) {
            if (contains(line, "  error  ")) {
                ++errors;
                rules.add(last_unicode_word(line));
            } else if (contains(line, "  warning  ")) {
                ++warnings;
            }
            if (shown_findings < kEslintShownFindings) {
                ++shown_findings;
                append_line(report, line);
            } else {
                later_findings.leave_out();
            }
        } else if (is_blank(line)) {
            // blank lines between files: dropped
        } else {
            if (line.starts_with("\u2716") && contains(line, " problems")) ++consumed;
            break;
        }
        ++consumed;
    }
    if (errors == 0 && warnings == 0) return barren_run(consumed, barren_lines);
    later_findings.append_note(report);
    std::string text = "[ESLINT] " + std::to_string(errors + warnings) + " problems (" + std::to_string(errors) +
                       " errors, " + std::to_string(warnings) + " warnings) in this block\n";
    if (!rules.empty()) text += "[ESLINT] Top errors: " + rules.top_list(kEslintTopRules) + "\n";
    return FoldedRun{std::move(text) + report, consumed};
}

}  // namespace zantibrel

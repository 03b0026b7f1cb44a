// android_gradle's compactors (task counts, progress lines counted where they stood, summary) and the plugin's
// description functions.

#include "base/utils/text_search.hpp"
#include "plugins/android_gradle_plugin/android_gradle_plugin.hpp"

#include <algorithm>
#include <array>
#include <optional>
#include <span>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/utils/line_rules.hpp"
#include "base/utils/regex.hpp"
#include "base/utils/unicode_pattern.hpp"
#include "base/utils/unicode_space.hpp"
#include "plugins/android_gradle_plugin/parser.hpp"
#include "plugins/plugin_support/counted_lines.hpp"
#include "plugins/plugin_support/keep_shorter_text.hpp"
#include "plugins/plugin_support/plugin_text_output.hpp"

namespace zantibrel {

namespace {

constexpr std::size_t kMinTaskLines = 5;
// A slice that shows a run of Gradle, task header after task header, is
// Gradle's by its structure: that outweighs a word that other tools' lines
// hold too, such as the exception's place ("AssertionError at
// ShopTest.java:12") in the test task's report under its header.
constexpr float kRunConfidence = 0.92f;
constexpr float kWordConfidence = 0.8f;
constexpr std::size_t kResourceFoldMin = 6;
constexpr std::size_t kEnvBlockMin = 9;

void count_task_outcome(std::string_view outcome, GradleTaskCounts& counts) {
    if (contains(outcome, "FAILED")) {
        ++counts.failed;
    } else if (contains(outcome, "UP-TO-DATE")) {
        ++counts.up_to_date;
    } else if (contains(outcome, "FROM-CACHE")) {
        ++counts.from_cache;
    } else if (contains(outcome, "SKIPPED")) {
        ++counts.skipped;
    } else if (contains(outcome, "NO-SOURCE")) {
        ++counts.no_source;
    } else {
        ++counts.executed;
    }
}

// The tasks of one run of Gradle, each once however many headers name it: a
// task that printed while it ran has its outcome on a later header. A count
// taken from the build's own "N actionable tasks" line would speak of other
// tasks (those with actions) than the headers the run printed; that line
// stands as written.
class RunTasks {
public:
    void add(const GradleTaskHeader& header) {
        const auto [entry, fresh] = task_of_path_.try_emplace(header.path, outcomes_.size());
        if (fresh) outcomes_.emplace_back();
        if (!header.outcome.empty()) outcomes_[entry->second] = header.outcome;
    }

    GradleTaskCounts counts() const {
        GradleTaskCounts counts;
        counts.tasks = outcomes_.size();
        for (const std::string_view outcome : outcomes_) count_task_outcome(outcome, counts);
        return counts;
    }

private:
    std::unordered_map<std::string_view, std::size_t> task_of_path_;
    // The outcome each task's last header printed, in order of first appearance.
    std::vector<std::string_view> outcomes_;
};

// The runs of Gradle in a text, each from its first task line on, and how many
// task lines the text holds. A run ends at Gradle's close or the next command.
struct GradleRuns {
    std::vector<RunTasks> runs;
    // The line before which each run's summary stands: its first task line.
    std::vector<std::size_t> first_task_lines;
    std::size_t task_lines = 0;
};

GradleRuns read_gradle_runs(const std::vector<std::string_view>& lines) {
    GradleRuns read;
    bool run_open = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (const std::optional<GradleTaskHeader> header = read_gradle_task_header(lines[i])) {
            if (!run_open) {
                read.runs.emplace_back();
                read.first_task_lines.push_back(i);
                run_open = true;
            }
            read.runs.back().add(*header);
            ++read.task_lines;
        } else if (ends_gradle_run(lines[i])) {
            run_open = false;
        }
    }
    return read;
}

// Gradle's own progress lines go, counted where they stood; every other line
// is the build's report or what a tool printed under a task (a warning, its
// code line and caret, a note, a verdict) and stays as written. A task line
// stays where it failed or where what follows it is no progress line: the
// header of its task's output, which may follow the blank line after it.
bool keeps_line(std::string_view line, std::optional<std::string_view> next) {
    if (!progress_kind(line)) return true;
    const std::optional<GradleTaskHeader> header = read_gradle_task_header(line);
    return header && (contains(header->outcome, "FAILED") || !next || !progress_kind(*next));
}

const Regex& resource_warning_regex() {
    static const Regex regex(
        unicode_pattern("(?P<pre>warn: removing resource )(?P<pkg>[\\w\\.]+):(?P<type>\\w+)/(?P<name>\\w+)"
                        "(?P<post> without default value\\.)"));
    return regex;
}

struct ResourceWarning {
    std::string_view package;
    std::string_view name;
};

std::optional<ResourceWarning> resource_warning(std::string_view line) {
    if (!contains(line, "warn: removing resource ")) return std::nullopt;
    const auto match = resource_warning_regex().find(line);
    if (!match) return std::nullopt;
    return ResourceWarning{*match->groups[2], *match->groups[4]};
}

const Regex& env_line_regex() {
    static const Regex regex("^([A-Z0-9_]+)=(.*)$");
    return regex;
}

bool is_key_info_key(std::string_view key) {
    static constexpr std::array<std::string_view, 6> kKeys = {"JOB_NAME",     "WORKSPACE",    "GIT_BRANCH",
                                                              "BUILD_NUMBER", "ANDROID_HOME", "BUILD_TIMESTAMP"};
    return std::find(kKeys.begin(), kKeys.end(), key) != kKeys.end();
}

std::string env_block_line(std::span<const std::string_view> run, bool whole_input) {
    std::vector<std::string_view> key_info;
    for (const std::string_view line : run) {
        if (whole_input || is_key_info_key(line.substr(0, line.find('=')))) key_info.push_back(line);
    }
    return "[ENV_BLOCK: " + std::to_string(run.size()) + " vars (key_info: " + join_with(key_info, ", ") + ")]\n";
}

bool shows_gradle_run(const SliceInput& slice) {
    if (!contains(slice.text(), "> Task :")) return false;
    std::size_t headers = 0;
    for (const LinePiece& piece : slice.line_pieces()) {
        if (read_gradle_task_header(piece.content) && ++headers == kMinTaskLines) return true;
    }
    return false;
}

}  // namespace

std::string gradle_task_summary(const GradleTaskCounts& counts) {
    std::string out = "[GRADLE] tasks=" + std::to_string(counts.tasks) + " executed=" + std::to_string(counts.executed);
    const std::pair<std::string_view, std::uint64_t> optional_parts[] = {
        {"up_to_date", counts.up_to_date}, {"from_cache", counts.from_cache}, {"skipped", counts.skipped},
        {"no_source", counts.no_source},   {"failed", counts.failed},
    };
    for (const auto& [label, value] : optional_parts) {
        if (value != 0) out.append(" ").append(label).append("=").append(std::to_string(value));
    }
    return out;
}

std::string optimize_generic_gradle(std::string_view text, RunSummaries summaries) {
    const std::vector<std::string_view> lines = split_lines_crlf_or_lf(text);
    const GradleRuns gradle_runs = read_gradle_runs(lines);
    if (gradle_runs.task_lines < kMinTaskLines) return std::string(text);

    CountedLines out;
    std::size_t next_run = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        if (next_run < gradle_runs.runs.size() && gradle_runs.first_task_lines[next_run] == i) {
            if (summaries == RunSummaries::stated) out.keep(gradle_task_summary(gradle_runs.runs[next_run].counts()));
            ++next_run;
        }
        const std::optional<std::string_view> next =
            i + 1 < lines.size() ? std::optional<std::string_view>(lines[i + 1]) : std::nullopt;
        if (keeps_line(line, next)) {
            out.keep(std::string(line));
        } else {
            out.leave_out(*progress_kind(line));
        }
    }
    return keep_shorter_text(text, join_lines(std::move(out).take()));
}

std::string aggregate_resource_warnings(std::string_view text) {
    const std::vector<std::string_view> lines = split_lines_crlf_or_lf(text);
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < lines.size();) {
        const auto first = resource_warning(lines[i]);
        if (!first) {
            out.append(lines[i]).append("\n");
            ++i;
            continue;
        }
        std::size_t end = i + 1;
        std::string_view last_name = first->name;
        for (; end < lines.size(); ++end) {
            const auto next = resource_warning(lines[end]);
            if (!next || next->package != first->package) break;
            last_name = next->name;
        }
        const std::size_t run = end - i;
        if (run >= kResourceFoldMin) {
            out.append("[RES_WARN_AGG: warn removing resource without default value; ")
                .append(first->package)
                .append(": [")
                .append(first->name)
                .append(", ..., ")
                .append(last_name)
                .append("] (total ")
                .append(std::to_string(run))
                .append(")]\n");
        } else {
            for (std::size_t k = i; k < end; ++k) out.append(lines[k]).append("\n");
        }
        i = end;
    }
    return out;
}

std::string compact_env_blocks(std::string_view text) {
    const std::vector<std::string_view> lines = split_lines_crlf_or_lf(text);
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < lines.size();) {
        std::size_t end = i;
        while (end < lines.size() && env_line_regex().is_match(lines[end])) ++end;
        if (end == i) {
            out.append(lines[i]).append("\n");
            ++i;
            continue;
        }
        const std::span<const std::string_view> run(lines.data() + i, end - i);
        if (run.size() >= kEnvBlockMin) {
            out += env_block_line(run, i == 0 && end == lines.size());
        } else {
            for (const std::string_view line : run) out.append(line).append("\n");
        }
        i = end;
    }
    return out;
}

Detection AndroidGradleDescription::detect(const SliceInput& slice) {
    if (shows_gradle_run(slice)) return {true, kRunConfidence};
    const std::string_view text = slice.text();
    const bool matched = contains(text, "Task :") || contains(text, "android") || contains(text, "gradle");
    return {matched, kWordConfidence};
}

DetectLiterals AndroidGradleDescription::detect_literals() { return {{"Task :", "android", "gradle"}, {}}; }

std::optional<PluginOutput> AndroidGradleDescription::compress(const SliceInput& slice,
                                                               const PluginContext& /*context*/) {
    const std::string_view text = slice.text();
    const std::string folded = aggregate_resource_warnings(text);
    // A piece of a paragraph longer than a slice holds a part of its run's tasks.
    const RunSummaries summaries =
        slice.cut_from_longer_paragraph ? RunSummaries::left_to_the_lines : RunSummaries::stated;
    return shorter_text_output(NAME, text, compact_env_blocks(optimize_generic_gradle(folded, summaries)));
}

}  // namespace zantibrel

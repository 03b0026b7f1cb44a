// android_gradle's compactors (task counts, kept lines, summary) and the plugin's description functions.

#include "base/utils/text_search.hpp"
#include "plugins/android_gradle_plugin/android_gradle_plugin.hpp"

#include <algorithm>
#include <array>
#include <optional>
#include <span>
#include <unordered_set>
#include <utility>
#include <vector>

#include "base/utils/line_rules.hpp"
#include "base/utils/regex.hpp"
#include "base/utils/unicode_pattern.hpp"
#include "base/utils/unicode_space.hpp"
#include "plugins/android_gradle_plugin/parser.hpp"
#include "plugins/plugin_support/keep_shorter_text.hpp"
#include "plugins/plugin_support/plugin_text_output.hpp"

namespace zantibrel {

namespace {

constexpr std::size_t kMinTaskLines = 5;
constexpr std::size_t kResourceFoldMin = 6;
constexpr std::size_t kEnvBlockMin = 9;

// The lines of the report, each at most once; the plain appends of the
// summary lines are remembered too, so a later equal line is not repeated.
class KeptLines {
public:
    void append(std::string line) {
        seen_.insert(line);
        lines_.push_back(std::move(line));
    }
    void push_unique(std::string_view line) {
        if (seen_.insert(std::string(line)).second) lines_.emplace_back(line);
    }
    std::string joined() const { return join_lines(lines_); }

private:
    std::vector<std::string> lines_;
    std::unordered_set<std::string> seen_;
};

void count_task_outcome(std::string_view trimmed, GradleTaskCounts& counts) {
    if (contains(trimmed, " UP-TO-DATE")) {
        ++counts.up_to_date;
    } else if (contains(trimmed, " FROM-CACHE")) {
        ++counts.from_cache;
    } else if (contains(trimmed, " SKIPPED")) {
        ++counts.skipped;
    } else if (contains(trimmed, " NO-SOURCE")) {
        ++counts.no_source;
    } else {
        ++counts.executed;
    }
}

std::optional<ActionableSummary> first_actionable_summary(const std::vector<std::string_view>& lines) {
    for (const std::string_view line : lines) {
        if (auto summary = parse_actionable_summary(trim_unicode_space(line))) return summary;
    }
    return std::nullopt;
}

// What the build printed before its first task line, blank and download
// lines left out; the first task line itself when nothing came before.
std::vector<std::string_view> leading_semantic_context(const std::vector<std::string_view>& lines) {
    std::vector<std::string_view> context;
    for (const std::string_view line : lines) {
        const std::string_view trimmed = trim_unicode_space(line);
        if (trimmed.empty() || trimmed.starts_with("Download ")) continue;
        if (trimmed.starts_with("> Task ")) {
            if (context.empty()) context.push_back(trimmed);
            break;
        }
        context.push_back(trimmed);
    }
    return context;
}

bool keeps_line(std::string_view trimmed) {
    static constexpr std::array<std::string_view, 5> kKeepPrefixes = {
        "BUILD ", "FAILURE:", "* What went wrong:", "Execution failed", "Gradle build daemon"};
    if (trimmed.starts_with("> Task ") || trimmed.starts_with("Download ")) return false;
    return std::any_of(kKeepPrefixes.begin(), kKeepPrefixes.end(),
                       [&](std::string_view p) { return trimmed.starts_with(p); }) ||
           contains(trimmed, " actionable tasks:") || is_diagnostic_detail(trimmed) || is_ci_gradle_signal(trimmed);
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

std::string optimize_generic_gradle(std::string_view text) {
    const std::vector<std::string_view> lines = split_lines_crlf_or_lf(text);
    const std::vector<std::string_view> task_lines = select_task_lines(lines);
    if (task_lines.size() < kMinTaskLines) return std::string(text);

    GradleTaskCounts counts;
    counts.tasks = task_lines.size();
    std::vector<std::string_view> failed;
    for (const std::string_view line : task_lines) {
        const std::string_view trimmed = trim_unicode_space(line);
        if (contains(trimmed, " FAILED")) {
            failed.push_back(trimmed);
        } else {
            count_task_outcome(trimmed, counts);
        }
    }
    counts.failed = failed.size();
    if (const auto summary = first_actionable_summary(lines)) {
        counts.executed = summary->executed;
        counts.up_to_date = summary->up_to_date;
        counts.from_cache = summary->from_cache;
        counts.skipped = summary->skipped;
    }
    const auto downloads = std::count_if(lines.begin(), lines.end(), [](std::string_view line) {
        return trim_start_unicode_space(line).starts_with("Download ");
    });

    KeptLines kept;
    for (const std::string_view line : leading_semantic_context(lines)) kept.push_unique(line);
    kept.append(gradle_task_summary(counts));
    if (downloads != 0) kept.append("[GRADLE] downloads=" + std::to_string(downloads));
    for (const std::string_view line : failed) kept.push_unique(line);
    for (const std::string_view line : lines) {
        const std::string_view trimmed = trim_unicode_space(line);
        if (keeps_line(trimmed)) kept.push_unique(trimmed);
    }
    return keep_shorter_text(text, kept.joined());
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
    const std::string_view text = slice.text();
    const bool matched = contains(text, "Task :") || contains(text, "android") || contains(text, "gradle");
    return {matched, 0.8f};
}

DetectLiterals AndroidGradleDescription::detect_literals() { return {{"Task :", "android", "gradle"}, {}}; }

std::optional<PluginOutput> AndroidGradleDescription::compress(const SliceInput& slice,
                                                               const PluginContext& /*context*/) {
    const std::string_view text = slice.text();
    const std::string folded = aggregate_resource_warnings(text);
    return shorter_text_output(NAME, text, compact_env_blocks(optimize_generic_gradle(folded)));
}

}  // namespace zantibrel

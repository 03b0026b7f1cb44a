// The Terraform compaction: resource actions as symbols, the plan line, what an apply did, a quiet run in one line.
#include "plugins/terraform_plugin/terraform_plugin.hpp"

#include <array>
#include <optional>
#include <utility>

#include "base/utils/regex.hpp"
#include "base/utils/line_rules.hpp"
#include "base/utils/text_search.hpp"
#include "base/utils/unicode_pattern.hpp"
#include "base/utils/unicode_space.hpp"
#include "plugins/infra_tools_common/infra_tools_common.hpp"
#include "plugins/plugin_support/left_out_lines.hpp"
#include "plugins/terraform_plugin/apply_lines.hpp"

namespace zantibrel {

namespace {

const Regex& resource_regex() {
    static const Regex regex(unicode_pattern("^\\s*#\\s+([A-Za-z0-9_./\\-\\[\\]\"]+)\\s+will be\\s+(.+)$"));
    return regex;
}

const Regex& plan_regex() {
    static const Regex regex(
        unicode_pattern("Plan:\\s+(\\d+)\\s+to add,\\s+(\\d+)\\s+to change,\\s+(\\d+)\\s+to destroy"));
    return regex;
}

// The action's symbol: the first of these words that the phrase holds.
std::string_view action_symbol(std::string_view phrase) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 5> kSymbols = {{
        {"created", "A"},
        {"destroyed", "D"},
        {"updated", "M"},
        {"changed", "M"},
        {"replaced", "R"},
    }};
    for (const auto& [word, symbol] : kSymbols) {
        if (contains_ignoring_ascii_case(phrase, word)) return symbol;
    }
    return "*";
}

// The one line said about a run that planned nothing: no changes, an import,
// a workspace switch or the version; none when it is none of these.
std::optional<std::string> quiet_run_line(std::string_view text) {
    if (contains_ignoring_ascii_case(text, "no changes.")) return "ST:[CLEAN]";
    if (contains_ignoring_ascii_case(text, "import successful")) return "IMPORT: successful";
    if (contains_ignoring_ascii_case(text, "switched to workspace")) {
        for (const std::string_view line : split_lines_crlf_or_lf(text)) {
            if (trim_start_unicode_space(line).starts_with('*')) return "WS: " + std::string(trim_unicode_space(line));
        }
        return std::nullopt;
    }
    return as_line(first_line_starting_with(text, "Terraform v"));
}

// The resource, failure and apply lines in input order; the progress lines
// left out are counted where they stood, before the next line kept.
class ActionLines {
public:
    void keep(std::string line) {
        progress_left_out_.push_note(lines_);
        lines_.push_back(std::move(line));
    }
    void leave_out_progress() { progress_left_out_.leave_out(); }
    // Whether a line was kept: a count alone says nothing of what the run did.
    bool kept_any() const { return !lines_.empty(); }
    OutputLines finish() && {
        progress_left_out_.push_note(lines_);
        return std::move(lines_);
    }

private:
    OutputLines lines_;
    LeftOutLines progress_left_out_{"progress"};
};

// What one pass over a plan or apply run gathers.
struct RunReading {
    ActionLines actions;
    std::optional<std::string> plan;
    std::size_t computed = 0;

    // Whether the run held nothing of a plan or an apply's actions, so that
    // one line may say what kind of quiet run it was.
    bool found_nothing() const { return !plan && !actions.kept_any() && computed == 0; }

    // `heads_output`: the line is the first that is not blank, which heads the
    // output as it stands, so it is never counted as left out.
    void read(std::string_view line, bool heads_output, const PluginContext& context) {
        const std::string_view t = trim_unicode_space(line);
        if (const auto resource = resource_regex().find(t)) {
            actions.keep(std::string(action_symbol(*resource->groups[2])) + " " +
                         context.tokenize_path(*resource->groups[1]));
        } else if (t.find("(known after apply)") != std::string_view::npos) {
            ++computed;
        } else if (const auto counts = plan_regex().find(t)) {
            plan = "PLAN: +" + std::string(*counts->groups[1]) + " ~" + std::string(*counts->groups[2]) + " -" +
                   std::string(*counts->groups[3]);
        } else if (is_failure_line(t)) {
            actions.keep(std::string(t));
        } else {
            read_apply_line(line, t, heads_output);
        }
    }

private:
    void read_apply_line(std::string_view line, std::string_view t, bool heads_output) {
        switch (apply_line_kind(line)) {
            case ApplyLine::Outcome:
                actions.keep(std::string(t));
                break;
            case ApplyLine::Progress:
                if (!heads_output) actions.leave_out_progress();
                break;
            case ApplyLine::None:
                break;
        }
    }
};

}  // namespace

std::string compact_terraform(std::string_view text, const PluginContext& context) {
    OutputLines lines;
    push_first_nonempty_line(lines, text);
    RunReading run;
    bool headed = false;
    for (const std::string_view line : split_lines_crlf_or_lf(text)) {
        const bool heads_output = !headed && !is_blank(line);
        headed = headed || heads_output;
        run.read(line, heads_output, context);
    }
    const bool quiet_run = run.found_nothing();
    if (run.plan) lines.push_back(std::move(*run.plan));
    append_lines(lines, std::move(run.actions).finish());
    if (run.computed > 0) lines.push_back("computed: " + std::to_string(run.computed) + " attrs");
    if (quiet_run) {
        if (auto quiet = quiet_run_line(text)) lines.push_back(std::move(*quiet));
    }
    return join_lines_or_original(std::move(lines), text);
}

}  // namespace zantibrel

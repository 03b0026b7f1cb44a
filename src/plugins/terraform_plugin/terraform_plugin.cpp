// The Terraform compaction: resource actions as symbols, the plan line, a quiet run said in one line.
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

}  // namespace

std::string compact_terraform(std::string_view text, const PluginContext& context) {
    OutputLines lines;
    push_first_nonempty_line(lines, text);
    OutputLines actions;
    std::optional<std::string> plan;
    std::size_t computed = 0;
    for (const std::string_view line : split_lines_crlf_or_lf(text)) {
        const std::string_view t = trim_unicode_space(line);
        if (const auto resource = resource_regex().find(t)) {
            actions.push_back(std::string(action_symbol(*resource->groups[2])) + " " +
                              context.tokenize_path(*resource->groups[1]));
        } else if (t.find("(known after apply)") != std::string_view::npos) {
            ++computed;
        } else if (const auto counts = plan_regex().find(t)) {
            plan = "PLAN: +" + std::string(*counts->groups[1]) + " ~" + std::string(*counts->groups[2]) + " -" +
                   std::string(*counts->groups[3]);
        } else if (is_failure_line(t)) {
            actions.emplace_back(t);
        }
    }
    if (plan) lines.push_back(std::move(*plan));
    append_lines(lines, std::move(actions));
    if (computed > 0) lines.push_back("computed: " + std::to_string(computed) + " attrs");
    if (lines.size() < 2) {
        if (auto quiet = quiet_run_line(text)) lines.push_back(std::move(*quiet));
    }
    return join_lines_or_original(std::move(lines), text);
}

}  // namespace zantibrel

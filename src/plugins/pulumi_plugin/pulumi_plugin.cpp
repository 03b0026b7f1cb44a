// The Pulumi compaction: operations counted by kind, each resource as a path placeholder.
#include "plugins/pulumi_plugin/pulumi_plugin.hpp"

#include <optional>

#include "base/utils/regex.hpp"
#include "base/utils/line_rules.hpp"
#include "base/utils/text_search.hpp"
#include "base/utils/unicode_pattern.hpp"
#include "base/utils/unicode_space.hpp"
#include "plugins/infra_tools_common/infra_tools_common.hpp"

namespace zantibrel {

namespace {

const Regex& operation_regex() {
    static const Regex regex(unicode_pattern("^\\s*([+\\-~])\\s+([\\w./-]+:[\\w:./-]+)\\s+([\\w./-]+)"));
    return regex;
}

// Operations by kind: "+" adds, "~" modifies, "-" deletes.
struct OperationCounts {
    std::size_t added = 0;
    std::size_t modified = 0;
    std::size_t deleted = 0;

    // The symbol of the sign, counted.
    std::string_view count(char sign) {
        if (sign == '+') {
            ++added;
            return "A";
        }
        if (sign == '~') {
            ++modified;
            return "M";
        }
        ++deleted;
        return "D";
    }
    bool any() const { return added + modified + deleted > 0; }
    std::string line() const {
        return "OPS: +" + std::to_string(added) + " ~" + std::to_string(modified) + " -" + std::to_string(deleted);
    }
};

// The one line said about a run without operations: an unchanged summary,
// the stack outputs, a plugin installation or the version.
std::optional<std::string> quiet_run_line(std::string_view text) {
    if (contains_ignoring_ascii_case(text, "unchanged")) {
        return collapsed_line(first_line_containing(text, "unchanged"));
    }
    if (contains_ignoring_ascii_case(text, "current stack outputs")) {
        std::size_t outputs = 0;
        for (const std::string_view line : split_lines_crlf_or_lf(text)) {
            if (trim_start_unicode_space(line).find(" : ") != std::string_view::npos) ++outputs;
        }
        return "OUTPUTS: " + std::to_string(outputs);
    }
    if (contains_ignoring_ascii_case(text, "successfully installed plugin")) {
        return collapsed_line(first_line_containing(text, "Successfully installed"));
    }
    return as_line(first_line_starting_with(text, "v"));
}

}  // namespace

std::string compact_pulumi(std::string_view text, const PluginContext& context) {
    OutputLines lines;
    push_first_nonempty_line(lines, text);
    OutputLines operations;
    OperationCounts counts;
    for (const std::string_view line : split_lines_crlf_or_lf(text)) {
        const std::string_view t = trim_unicode_space(line);
        if (const auto operation = operation_regex().find(t)) {
            const std::string_view symbol = counts.count(operation->groups[1]->front());
            const std::string resource = std::string(*operation->groups[2]) + " " + std::string(*operation->groups[3]);
            operations.push_back(std::string(symbol) + " " + context.tokenize_path(resource));
        } else if (t.size() >= 10 && t.starts_with("Resources:")) {
            lines.push_back(collapse_space_runs(t));
        } else if (is_failure_line(t)) {
            lines.emplace_back(t);
        }
    }
    if (counts.any()) lines.push_back(counts.line());
    append_lines(lines, std::move(operations));
    if (lines.size() < 2) {
        if (auto quiet = quiet_run_line(text)) lines.push_back(std::move(*quiet));
    }
    return join_lines_or_original(std::move(lines), text);
}

}  // namespace zantibrel

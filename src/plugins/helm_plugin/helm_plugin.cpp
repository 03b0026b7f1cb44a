// helm's compactor: a release command's status, failures and resources.

#include "plugins/helm_plugin/helm_plugin.hpp"

#include <array>
#include <optional>
#include <set>

#include "base/utils/line_rules.hpp"
#include "base/utils/text_search.hpp"
#include "base/utils/unicode_space.hpp"
#include "plugins/infra_tools_common/infra_tools_common.hpp"

namespace zantibrel {

namespace {

constexpr std::array<std::string_view, 9> kStatusPrefixes = {
    "NAME:",       "LAST DEPLOYED:", "NAMESPACE:",      "STATUS:", "REVISION:",
    "TEST SUITE:", "Last Started:",  "Last Completed:", "Phase:",
};
constexpr std::array<std::string_view, 4> kResourcePrefixes = {"deployment/", "service/", "configmap/", "secret/"};

// The one line said about output without a status block: a rollback, a
// repository update, a dependency download, an uninstall or the version.
std::optional<std::string> statusless_line(std::string_view text) {
    if (contains_ignoring_ascii_case(text, "rollback was a success")) return "ROLLBACK: success";
    if (contains_ignoring_ascii_case(text, "update complete")) {
        return "REPO_UPDATE: repos=" + std::to_string(count_occurrences(text, "Successfully got an update"));
    }
    if (contains_ignoring_ascii_case(text, "saving ") && contains_ignoring_ascii_case(text, "charts")) {
        return "DEPS: downloads=" + std::to_string(count_occurrences(text, "Downloading "));
    }
    if (contains_ignoring_ascii_case(text, "uninstalled")) {
        return collapsed_line(first_line_containing(text, "uninstalled"));
    }
    return collapsed_line(first_line_containing(text, "Version:"));
}

}  // namespace

std::string compact_helm(std::string_view text) {
    OutputLines lines;
    push_first_nonempty_line(lines, text);
    std::vector<std::string> status_parts;
    std::set<std::string, std::less<>> resources;
    for (const std::string_view line : split_lines_crlf_or_lf(text)) {
        const std::string_view t = trim_unicode_space(line);
        if (t.size() >= 5 && starts_with_any(t, kStatusPrefixes)) {
            status_parts.push_back(collapse_space_runs(t));
        } else if (starts_with_any(t, kResourcePrefixes)) {
            resources.emplace(text_before_space(t));
        } else if (is_failure_line(t)) {
            status_parts.emplace_back(t);
        }
    }
    if (!status_parts.empty()) lines.push_back(join_with(status_parts, " | "));
    if (!resources.empty()) lines.push_back("RES: " + join_with(resources, ","));
    if (lines.size() < 2) {
        if (auto line = statusless_line(text)) lines.push_back(std::move(*line));
    }
    return join_lines_or_original(std::move(lines), text);
}

}  // namespace zantibrel

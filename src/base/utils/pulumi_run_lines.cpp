// pulumi's run heading and the parts of a run it prints between blank lines.

#include "base/utils/pulumi_run_lines.hpp"

#include <algorithm>
#include <array>

#include "base/utils/regex.hpp"
#include "base/utils/text_search.hpp"
#include "base/utils/unicode_pattern.hpp"
#include "base/utils/unicode_space.hpp"

namespace zantibrel {

namespace {

// The verbs of pulumi's runs, the stack after them in brackets.
const Regex& run_heading_regex() {
    static const Regex regex(
        unicode_pattern("^(?:Previewing (?:update|destroy|refresh|import)|Updating|Destroying|Refreshing|Importing) "
                        "\\([\\w./-]+\\):?$"));
    return regex;
}

// The words a run's heading opens with, as the pattern above reads them.
constexpr std::array<std::string_view, 5> kRunVerbs = {"Previewing ", "Updating ", "Destroying ", "Refreshing ",
                                                       "Importing "};
constexpr std::string_view kRunVerbFirstLetters = "PUDRI";

// The headings of the sections pulumi closes a run with, each at the margin.
constexpr std::array<std::string_view, 5> kSectionHeadings = {
    "Diagnostics:", "Outputs:", "Resources:", "Policies:", "Policy Violations:"};

constexpr std::string_view kDuration = "Duration: ";

}  // namespace

const Regex& pulumi_resource_row_regex() {
    static const Regex regex(
        unicode_pattern("^\\s*([+\\-~][+\\-]?)\\s+[\\x{2500}-\\x{257F}\\s]*([\\w./-]+:[\\w:./-]+)\\s+([\\w./-]+)"));
    return regex;
}

bool opens_pulumi_run(std::string_view line) {
    // The slicer asks every line: the verb tells most apart before the
    // pattern is compiled or run.
    if (line.empty() || kRunVerbFirstLetters.find(line.front()) == std::string_view::npos ||
        !starts_with_any(line, kRunVerbs))
        return false;
    const std::string_view trimmed = trim_end_unicode_space(line);
    return trimmed.back() != ' ' && (trimmed.ends_with(')') || trimmed.ends_with("):")) &&
           run_heading_regex().is_match(trimmed);
}

bool goes_on_with_pulumi_run(std::string_view line) {
    const std::string_view trimmed = trim_end_unicode_space(line);
    if (std::find(kSectionHeadings.begin(), kSectionHeadings.end(), trimmed) != kSectionHeadings.end()) return true;
    if (trimmed.starts_with(kDuration) || frames_pulumi_resources(trimmed)) return true;
    // The stack's row and, with no table, a resource's row: each opens the
    // resources' rows.
    const std::string_view content = trim_start_unicode_space(trimmed);
    return contains(content, "pulumi:pulumi:Stack") || pulumi_resource_row_regex().is_match(content);
}

bool frames_pulumi_resources(std::string_view line) {
    const std::string_view content = trim_unicode_space(line);
    return line.starts_with("View in Browser") || (content.starts_with("Type ") && contains(content, " Name "));
}

bool ends_pulumi_run(std::string_view line) { return trim_start_unicode_space(line).starts_with(kDuration); }

}  // namespace zantibrel

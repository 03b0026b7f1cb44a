// The line that counts a plan's actions, read where terraform writes it.
#include "plugins/terraform_plugin/plan_line.hpp"

#include "base/utils/regex.hpp"
#include "base/utils/unicode_pattern.hpp"
#include "base/utils/unicode_space.hpp"

namespace zantibrel {

namespace {

// Reads the count line in two steps, a plain prefix test and then a pattern compiled once on first
// use, so a line without the prefix never reaches the regex.
const Regex& plan_regex() {
    static const Regex regex(
        unicode_pattern("^Plan:\\s+(\\d+)\\s+to add,\\s+(\\d+)\\s+to change,\\s+(\\d+)\\s+to destroy"));
    return regex;
}

}  // namespace

std::optional<std::string> plan_counts_line(std::string_view line) {
    line = trim_start_unicode_space(line);
    if (!line.starts_with("Plan:")) return std::nullopt;
    const auto counts = plan_regex().find(line);
    if (!counts) return std::nullopt;
    // The groups are the digits to add, change and destroy, in that order; what follows "to
    // destroy" is dropped.
    return "PLAN: +" + std::string(*counts->groups[1]) + " ~" + std::string(*counts->groups[2]) + " -" +
           std::string(*counts->groups[3]);
}

}  // namespace zantibrel

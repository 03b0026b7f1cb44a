// The heading a plan writes over one resource's changes, read where terraform writes it.
#include "plugins/terraform_plugin/resource_heading.hpp"

#include "base/utils/regex.hpp"
#include "base/utils/unicode_pattern.hpp"
#include "base/utils/unicode_space.hpp"

namespace zantibrel {

namespace {

// Group 1 is the address, group 2 the action's phrase.
const Regex& resource_heading_regex() {
    static const Regex regex(unicode_pattern(
        "^\\s*#\\s+([A-Za-z0-9_./\\-\\[\\]\"]+)\\s+(?:is tainted, so\\s+)?(?:will|must)\\s+be\\s+(.+)$"));
    return regex;
}

}  // namespace

std::optional<ResourceHeading> resource_heading(std::string_view line) {
    // The mark that opens the heading, asked before the pattern.
    if (!trim_start_unicode_space(line).starts_with('#')) return std::nullopt;
    const auto heading = resource_heading_regex().find(line);
    if (!heading) return std::nullopt;
    return ResourceHeading{*heading->groups[1], *heading->groups[2]};
}

}  // namespace zantibrel

// The svn switch and relocate command parsers.
#include "plugins/vcs/tools/svn/parser_switch.hpp"

#include <string>
#include <vector>

#include "base/utils/text_search.hpp"
#include "plugins/vcs/shared/document/inline_whitespace.hpp"
#include "plugins/vcs/tools/svn/parser_helpers.hpp"

namespace zantibrel::vcs_svn {

namespace {

// The first rule that accepts a line decides its form. Without a target from the echoed command,
// or with a different one, the new URL is written out in full.
std::optional<VcsDocLine> switch_line(std::string_view line, const std::optional<std::string>& target) {
    static constexpr std::string_view kNewUrl = "Switched to new URL: ";
    // Tried before the status rule, so a line both would accept is shown as "M" rather than with
    // its status letter.
    if (auto path = parse_svn_update_path(line)) return VcsDocLine::StatusPath{"M", std::move(*path)};
    if (const auto status = parse_svn_status_line(line)) return svn_status_path_line(*status);
    if (auto revision = parse_svn_revision_line(line, "Updated to revision ")) return VcsDocLine::Text{*revision};
    if (line.starts_with(kNewUrl)) {
        const std::string_view url = trim_unicode_space(line.substr(kNewUrl.size()));
        // The match is exact: a target that differs by as little as a trailing slash gives the
        // "switch-url: " form.
        if (target && *target == url) return VcsDocLine::Text{"switched"};
        return VcsDocLine::Text{"switch-url: " + std::string(url)};
    }
    return VcsDocLine::Text{collapse_inline_whitespace(line)};
}

std::optional<VcsDocLine> relocate_line(std::string_view line, const std::optional<std::string>& target) {
    static constexpr std::string_view kRelocated = "Relocated '";
    static constexpr std::string_view kMarker = "' to new URL ";
    // The search starts after the opening quote, so the marker never lies before the old URL and
    // the length taken below cannot wrap around. In "Relocated 'A' to new URL B" the prefix is 11
    // long and the marker is found at 12, which leaves "A" as the old URL; the new one starts at
    // 12 + 13 = 25.
    const std::size_t marker =
        line.starts_with(kRelocated) ? line.find(kMarker, kRelocated.size()) : std::string_view::npos;
    if (marker == std::string_view::npos) return VcsDocLine::Text{collapse_inline_whitespace(line)};
    const std::string old_url(trim_unicode_space(line.substr(kRelocated.size(), marker - kRelocated.size())));
    const std::string_view new_url = trim_unicode_space(line.substr(marker + kMarker.size()));
    // The old URL is kept in both forms; only a new URL that repeats the command's target is left
    // out.
    if (target && *target == new_url) return VcsDocLine::Text{"relocated: " + old_url};
    return VcsDocLine::Text{"relocate: " + old_url + " -> " + std::string(new_url)};
}

// Reads every line against the target of the echoed command.
template <class LineRule>
std::optional<VcsDocument> parse_against_target(std::string_view text, std::string_view lower_command,
                                                LineRule line_rule) {
    // Read once from the whole text, before the line rules run, because a single line does not
    // show what the command asked for.
    const std::optional<std::string> target = extract_svn_cmd_target(text, lower_command);
    return parse_svn_lines(text, lower_command, [&](std::string_view line) { return line_rule(line, target); });
}

}  // namespace

std::optional<VcsDocument> SvnSwitchParser::parse(std::string_view text) const {
    return parse_against_target(text, "svn switch", switch_line);
}

std::optional<VcsDocument> SvnRelocateParser::parse(std::string_view text) const {
    return parse_against_target(text, "svn relocate", relocate_line);
}

}  // namespace zantibrel::vcs_svn

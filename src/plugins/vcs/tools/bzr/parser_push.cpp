// The bzr push command parser.
#include <string>
#include <utility>

#include "base/utils/text_search.hpp"
#include "base/utils/unicode_space.hpp"
#include "plugins/vcs/tools/bzr/parser_commands.hpp"
#include "plugins/vcs/tools/bzr/line_filters.hpp"
#include "plugins/vcs/tools/bzr/parser_lines.hpp"

namespace zantibrel::vcs_bzr {

namespace {

// Collects the push target from the echoed command and whether a remote was missing, then puts
// both in one summary line ahead of the lines kept. Noise lines are left out through the shared
// helper instead of being copied.
constexpr std::string_view kEchoedPush = "bzr push ";

// For the target "../x" this gives "push ../x", or "push: no remote -> ../x" when the remote was
// missing; with neither fact there is no summary.
std::optional<std::string> push_summary(bool no_remote, std::string_view target) {
    if (no_remote && !target.empty()) return "push: no remote -> " + std::string(target);
    if (no_remote) return "push: no remote";
    if (!target.empty()) return "push " + std::string(target);
    return std::nullopt;
}

}  // namespace

std::optional<VcsDocument> BzrPushParser::parse(std::string_view text) const {
    std::vector<VcsDocLine> lines;
    bool no_remote = false;
    std::string_view target;
    bool first = true;
    for_each_output_line(text, [&](std::string_view, std::string_view line) {
        // Only the first line can be the echo, and the flag falls even when it is not.
        const bool echo = std::exchange(first, false) && starts_with_ignoring_ascii_case(line, "bzr push");
        if (equals_ignoring_ascii_case(line, "no remote branch to push to.")) {
            no_remote = true;
        } else if (echo && starts_with_ignoring_ascii_case(line, kEchoedPush)) {
            const std::string_view named = trim_unicode_space(line.substr(kEchoedPush.size()));
            if (!named.empty()) target = named;
        } else if (echo) {
            // An echo without a target adds nothing, so it must not reach the raw lines.
            return;
        } else if (is_bzr_noise_line(line)) {
            leave_out(lines, kBzrNoteLines, line);
        } else {
            lines.push_back(bzr_raw_line(line));
        }
    });
    if (auto summary = push_summary(no_remote, target))
        lines.insert(lines.begin(), VcsDocLine::Raw{std::move(*summary)});
    return to_doc_if_any(std::move(lines));
}

}  // namespace zantibrel::vcs_bzr

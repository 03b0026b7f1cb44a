// The bzr push command parser.
#include <string>

#include "base/utils/text_search.hpp"
#include "base/utils/unicode_space.hpp"
#include "plugins/vcs/tools/bzr/parser_commands.hpp"
#include "plugins/vcs/tools/bzr/parser_lines.hpp"

namespace zantibrel::vcs_bzr {

namespace {

constexpr std::string_view kEchoedPush = "bzr push ";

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
    for_each_output_line(text, [&](std::string_view, std::string_view line) {
        if (equals_ignoring_ascii_case(line, "bzr push") ||
            equals_ignoring_ascii_case(line, "to push to a branch, use:")) {
            return;
        }
        if (equals_ignoring_ascii_case(line, "no remote branch to push to.")) {
            no_remote = true;
        } else if (line.starts_with(kEchoedPush)) {
            const std::string_view named = trim_unicode_space(line.substr(kEchoedPush.size()));
            if (!named.empty()) target = named;
        } else {
            lines.push_back(bzr_raw_line(line));
        }
    });
    if (auto summary = push_summary(no_remote, target))
        lines.insert(lines.begin(), VcsDocLine::Raw{std::move(*summary)});
    return to_doc_if_any(std::move(lines));
}

}  // namespace zantibrel::vcs_bzr

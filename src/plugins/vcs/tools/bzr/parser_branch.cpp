// The bzr branch command parser.
#include <string>
#include <utility>

#include "base/utils/unicode_space.hpp"
#include "plugins/vcs/tools/bzr/parser_commands.hpp"
#include "plugins/vcs/tools/bzr/parser_lines.hpp"

namespace zantibrel::vcs_bzr {

// Shortens the echoed command and the "Branched " count, so "bzr branch a b" followed by "Branched
// 5 revisions." gives "branch a b" and "5 revs"; the target is held until the loop ends and then
// put on top.
std::optional<VcsDocument> BzrBranchParser::parse(std::string_view text) const {
    static constexpr std::string_view kEchoedBranch = "bzr branch ";
    std::vector<VcsDocLine> lines;
    std::string_view target;
    bool first = true;
    for_each_output_line(text, [&](std::string_view, std::string_view line) {
        // The exchange clears the flag on the first line whether or not it is the echo, so a later
        // "bzr branch " line stays raw text.
        if (std::exchange(first, false) && line.starts_with(kEchoedBranch)) {
            const std::string_view named = trim_unicode_space(line.substr(kEchoedBranch.size()));
            if (!named.empty()) target = named;
        } else if (const auto count = parse_bzr_revision_count_line(line, "Branched ")) {
            lines.emplace_back(VcsDocLine::Raw{std::to_string(*count) + " revs"});
        } else {
            lines.push_back(bzr_raw_line(line));
        }
    });
    if (!target.empty()) lines.insert(lines.begin(), VcsDocLine::Raw{"branch " + std::string(target)});
    return to_doc_if_any(std::move(lines));
}

}  // namespace zantibrel::vcs_bzr

// The bzr resolve command parser.
#include <string>
#include <utility>

#include "base/utils/text_search.hpp"
#include "plugins/vcs/tools/bzr/parser_commands.hpp"
#include "plugins/vcs/tools/bzr/parser_lines.hpp"
#include "plugins/vcs/shared/document/vcs_path_token.hpp"

namespace zantibrel::vcs_bzr {

// Marks paths as resolved only while they directly follow the "Resolved conflicts in:" heading,
// which itself gives no line.
std::optional<VcsDocument> BzrResolveParser::parse(std::string_view text) const {
    std::vector<VcsDocLine> lines;
    bool in_list = false;
    bool first = true;
    for_each_output_line(text, [&](std::string_view, std::string_view line) {
        if (std::exchange(first, false) && equals_ignoring_ascii_case(line, "bzr resolve")) return;
        if (equals_ignoring_ascii_case(line, "resolved conflicts in:")) {
            in_list = true;
        } else if (in_list && looks_like_vcs_path(line)) {
            lines.emplace_back(VcsDocLine::StatusWord{"resolved", std::string(line)});
        } else {
            lines.push_back(bzr_raw_line(line));
            // The first line that is no path closes the list, so a path after it stays a raw line
            // until another heading opens a new list.
            in_list = false;
        }
    });
    return to_doc_if_any(std::move(lines));
}

}  // namespace zantibrel::vcs_bzr

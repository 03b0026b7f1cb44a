// The bzr merge command parser.
#include <string>
#include <utility>

#include "base/utils/text_search.hpp"
#include "base/utils/unicode_space.hpp"
#include "plugins/vcs/tools/bzr/parser_commands.hpp"
#include "plugins/vcs/tools/bzr/parser_lines.hpp"
#include "plugins/vcs/shared/document/vcs_path_token.hpp"

namespace zantibrel::vcs_bzr {

// Maps each line by itself and in place: "Merging from: ../x" becomes "merge ../x", the success
// line "applied", a path a status path without a status, and the rest raw lines.
std::optional<VcsDocument> BzrMergeParser::parse(std::string_view text) const {
    static constexpr std::string_view kMergingFrom = "Merging from: ";
    std::vector<VcsDocLine> lines;
    bool first = true;
    for_each_output_line(text, [&](std::string_view, std::string_view line) {
        // Drops only the bare command on the first line; an echo with arguments goes on through
        // the tests below.
        if (std::exchange(first, false) && equals_ignoring_ascii_case(line, "bzr merge")) return;
        if (line.starts_with(kMergingFrom)) {
            // The source as written, blanks included.
            lines.emplace_back(VcsDocLine::Raw{"merge " + std::string(line.substr(kMergingFrom.size()))});
        } else if (equals_ignoring_ascii_case(line, "all changes applied successfully.")) {
            // Must stand ahead of the raw fallback, which would keep the whole sentence.
            lines.emplace_back(VcsDocLine::Raw{"applied"});
        } else if (looks_like_vcs_path(line)) {
            lines.emplace_back(VcsDocLine::StatusPath{"", std::string(line)});
        } else {
            lines.push_back(bzr_raw_line(line));
        }
    });
    return to_doc_if_any(std::move(lines));
}

}  // namespace zantibrel::vcs_bzr

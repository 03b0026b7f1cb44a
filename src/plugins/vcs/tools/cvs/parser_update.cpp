// The cvs update command parser.
#include "base/utils/text_search.hpp"
#include "plugins/vcs/tools/cvs/line_tests.hpp"
#include "plugins/vcs/tools/cvs/parser_commands.hpp"
#include "plugins/vcs/tools/cvs/parser_lines.hpp"
#include "plugins/vcs/shared/block_support/trimmed_lines.hpp"

namespace zantibrel::vcs_cvs {

std::optional<VcsDocument> CvsUpdateParser::parse(std::string_view text) const {
    std::vector<VcsDocLine> lines;
    EchoedCommandLine echoed("cvs update");
    for_each_trimmed_line(text, [&](std::string_view line) {
        // The echoed command is taken before any other test and adds nothing to the document. Left
        // to the later branches, it could appear as a raw line.
        if (echoed.takes(line)) return;
        // Notes are tested ahead of the path and raw branches, so that progress such as "cvs
        // update: Updating src" is counted instead of kept.
        if (is_cvs_noise_line(line)) return leave_out(lines, kCvsNoteLines, line);
        if (const auto split = split_status_letter(line, "UARMDC?!")) {
            // "U src/a.c" becomes StatusPath{"U", "src/a.c"}. Both views are copied into strings
            // the document owns.
            lines.emplace_back(VcsDocLine::StatusPath{std::string(split->letter), std::string(split->rest)});
        } else if (auto path = cvs_path_line(line)) {
            lines.push_back(std::move(*path));
        } else {
            lines.push_back(cvs_raw_line(line));
        }
    });
    return to_doc_if_any(std::move(lines));
}

}  // namespace zantibrel::vcs_cvs

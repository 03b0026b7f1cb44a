// The svn status command parser, also for svn commands without a parser of their own.
#include "plugins/vcs/tools/svn/parser_status.hpp"

#include <string>
#include <vector>

#include "base/utils/ascii.hpp"
#include "base/utils/text_search.hpp"
#include "plugins/vcs/tools/svn/parser_helpers.hpp"

namespace zantibrel::vcs_svn {

namespace {

// A path line is short: a longer line is a message that happens to hold a
// slash.
constexpr std::size_t kMaxPathLine = 200;

// Progress is counted where it stood; a command's result ("Checked out
// revision 5.", "Cleanup completed.") stays, as every other line does.
std::optional<VcsDocLine> status_line(std::string_view line) {
    if (const auto status = parse_svn_status_line(line)) return svn_status_path_line(*status);
    if (is_svn_progress_line(line)) return left_out_line(kSvnProgressLines, line);
    if (looks_like_vcs_path(line) && !contains(line, ":") && line.size() < kMaxPathLine) {
        return VcsDocLine::StatusPath{"", std::string(line)};
    }
    return VcsDocLine::Text{std::string(line)};
}

}  // namespace

std::optional<VcsDocument> SvnStatusParser::parse(std::string_view text) const {
    return parse_svn_lines(text, "svn status", status_line);
}

}  // namespace zantibrel::vcs_svn

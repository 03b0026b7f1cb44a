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

// Progress and completion lines that say nothing a status list needs.
bool is_status_noise(std::string_view line) {
    const std::string lower = ascii_lower(line);
    const std::string_view l = lower;
    return contains_any(l, {"svn status:", "checked out revision", "transmitting file data"}) ||
           l == "cleanup completed." || l == "export complete." || l == "cleaned up." ||
           starts_with_any(l, {"updating '.':", "merged", "switched to ", "relocated "});
}

std::optional<VcsDocLine> status_line(std::string_view line) {
    if (equals_ignoring_ascii_case(line, "svn status")) return std::nullopt;
    if (const auto status = parse_svn_status_line(line)) return svn_status_path_line(*status);
    if (is_status_noise(line)) return std::nullopt;
    if (looks_like_vcs_path(line) && !contains(line, ":") && line.size() < kMaxPathLine) {
        return VcsDocLine::StatusPath{"", std::string(line)};
    }
    return VcsDocLine::Text{std::string(line)};
}

}  // namespace

std::optional<VcsDocument> SvnStatusParser::parse(std::string_view text) const {
    return parse_trimmed_lines(text, status_line);
}

}  // namespace zantibrel::vcs_svn

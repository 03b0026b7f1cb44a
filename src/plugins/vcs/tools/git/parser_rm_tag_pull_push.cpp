// The git rm, tag, pull and push command parsers.
#include "plugins/vcs/tools/git/parser_rm_tag_pull_push.hpp"

#include <string>
#include <unordered_set>

#include "base/utils/text_search.hpp"
#include "base/utils/unicode_space.hpp"
#include "plugins/vcs/tools/git/parser_line_helpers.hpp"
#include "plugins/vcs/tools/git/parser_line_rules.hpp"

namespace zantibrel::vcs_git {

namespace {

// The text between the quotes of "{opening}{path}'": none when the line
// stops at its opening or the closing quote is missing.
std::optional<std::string_view> quoted_path(std::string_view line, std::string_view opening) {
    if (!line.starts_with(opening) || line.size() <= opening.size() || !line.ends_with('\'')) return std::nullopt;
    return line.substr(opening.size(), line.size() - opening.size() - 1);
}

// A path named again ("rm 'a'" and "deleted: a" of one removal): its first
// line stands for it.
constexpr std::string_view kRepeatedRemovalLines = "repeated removal";

std::optional<std::string_view> removed_path(std::string_view line) {
    if (auto path = quoted_path(line, "rm '")) return path;
    if (auto path = quoted_path(line, "remove '")) return path;
    if (line.starts_with("deleted:")) return trim_unicode_space(line.substr(8));
    return std::nullopt;
}

}  // namespace

std::optional<VcsDocument> GitRmParser::parse(std::string_view text) const {
    // Letters are all "D": a path names the pair.
    std::unordered_set<std::string> seen;
    return parse_git_lines(text, [&](std::string_view line) -> std::optional<VcsDocLine> {
        const std::optional<std::string_view> path = removed_path(line);
        if (!path) return raw_line(line);
        if (!seen.emplace(*path).second) return left_out_line(kRepeatedRemovalLines, line);
        return VcsDocLine::StatusPath{"D", std::string(*path)};
    });
}

std::optional<VcsDocument> GitTagParser::parse(std::string_view text) const { return parse_git_report_lines(text); }

std::optional<VcsDocument> GitPullParser::parse(std::string_view text) const { return parse_git_report_lines(text); }

std::optional<VcsDocument> GitPushParser::parse(std::string_view text) const { return parse_git_report_lines(text); }

}  // namespace zantibrel::vcs_git

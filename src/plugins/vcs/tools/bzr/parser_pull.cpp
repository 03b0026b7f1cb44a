// The bzr pull command parser.
#include <string>
#include <utility>

#include "base/utils/text_search.hpp"
#include "plugins/vcs/tools/bzr/parser_commands.hpp"
#include "plugins/vcs/tools/bzr/parser_lines.hpp"

namespace zantibrel::vcs_bzr {

namespace {

// Gathers the revision counts while the lines are read, then builds one summary from them that
// goes ahead of the lines kept. "Pulled 3 revisions." and "Total 10 revisions" give "pull 3/10
// revs", whichever comes first.
std::optional<std::string> pull_summary(std::optional<std::uint64_t> pulled, std::optional<std::uint64_t> total) {
    // Tests whether a count was read, not its value, so a pulled count of 0 still gives a summary.
    if (pulled && total) return "pull " + std::to_string(*pulled) + "/" + std::to_string(*total) + " revs";
    if (pulled) return "pull " + std::to_string(*pulled) + " revs";
    if (total) return "total " + std::to_string(*total) + " revs";
    return std::nullopt;
}

}  // namespace

std::optional<VcsDocument> BzrPullParser::parse(std::string_view text) const {
    std::vector<VcsDocLine> lines;
    std::optional<std::uint64_t> pulled;
    std::optional<std::uint64_t> total;
    bool first = true;
    for_each_output_line(text, [&](std::string_view, std::string_view line) {
        if (std::exchange(first, false) && equals_ignoring_ascii_case(line, "bzr pull")) return;
        // A line whose count does not read as a number falls through to the raw lines, and a later
        // count replaces an earlier one.
        if (const auto count = parse_bzr_revision_count_line(line, "Pulled ")) {
            pulled = count;
        } else if (const auto all = parse_bzr_total_revisions_line(line)) {
            total = all;
        } else {
            lines.push_back(bzr_raw_line(line));
        }
    });
    if (auto summary = pull_summary(pulled, total)) lines.insert(lines.begin(), VcsDocLine::Raw{std::move(*summary)});
    return to_doc_if_any(std::move(lines));
}

}  // namespace zantibrel::vcs_bzr

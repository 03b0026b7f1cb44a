// The small readers several hg command parsers share: status and path, update counts, splits.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "plugins/vcs/shared/document/document.hpp"

namespace zantibrel::vcs_hg {

// The small readers several hg command parsers share.

// The longest line that stands for a path where a line may also be text.
constexpr std::size_t kHgMaxPathLine = 199;

// The rest of a line that begins with `prefix`, without white space at its
// ends; none when the line does not begin so.
std::optional<std::string_view> rest_after(std::string_view line, std::string_view prefix);

// The text without every "." at its end ("1a2b." is revision "1a2b").
std::string_view without_trailing_dots(std::string_view text);

// The two sides of the text around the first `separator`, each without white
// space at its ends; none when the separator does not occur.
std::optional<std::pair<std::string_view, std::string_view>> split_at_first(std::string_view text,
                                                                            std::string_view separator);

// A branch listing line with its " (inactive)" written as a trailing "~".
std::string compact_hg_branch_line(std::string_view line);

// A status line: a one-character status, one or two blanks, a path.
std::optional<VcsDocLine::StatusPath> parse_simple_status_path(std::string_view line);

// The text around its first two white-space characters in a row (the column
// gap of a listing): the left side without white space at its end, the right
// without white space at its start; none when there is no such pair or a
// side is empty.
std::optional<std::pair<std::string_view, std::string_view>> split_on_repeated_whitespace(std::string_view text);

// "3 files updated, 0 files merged" as "3 updated, 0 merged"; none unless
// every comma piece is a count, "file" or "files" and one of the four verbs.
std::optional<std::string> compact_hg_update_summary_line(std::string_view line);

// A line of a patch or a diffstat appended in its short form; false when the
// line is neither. `raw` is the line without its trailing carriage returns,
// `trimmed` the same without white space at its ends: a content line keeps
// its leading blank.
bool parse_generic_patch_or_stat_line(std::string_view raw, std::string_view trimmed, std::vector<VcsDocLine>& lines);

// The word after each "-r" of a command line, in order.
std::vector<std::string_view> collect_hg_revision_args(const std::vector<std::string_view>& words);

}  // namespace zantibrel::vcs_hg

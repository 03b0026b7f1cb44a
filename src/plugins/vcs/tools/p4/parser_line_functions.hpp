// The small text functions the p4 command parsers share: depot paths and leading tokens.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/utils/line_rules.hpp"
#include "base/utils/text_search.hpp"
#include "base/utils/unicode_space.hpp"
#include "plugins/vcs/shared/block_support/trimmed_lines.hpp"

namespace zantibrel::vcs_p4 {

// The small text functions the p4 command parsers share. None of them fails:
// a line that does not fit gives none.

// Whether the text begins with "//", as a depot path does.
inline bool is_depot_path(std::string_view text) { return text.starts_with("//"); }

struct LeadingToken {
    std::string_view token;
    std::string_view rest;  // after the token and the white space that follows it
};

// The first word of the text and what follows it; none for a blank text.
std::optional<LeadingToken> split_leading_token(std::string_view text);

// The depot path of a line: from its first "//" (also inside a word) up to
// the next white space, a revision such as "#3" included.
std::optional<std::string_view> extract_depot_path(std::string_view line);

struct DepotPathDetail {
    std::string_view path;
    std::string_view detail;
};

// A per-file line "//depot/a.c#2 - was edit, reverted" as its path and the
// detail after its first " - ". The path is the depot path before the dash,
// else the depot path anywhere in the line, else the text before the dash.
std::optional<DepotPathDetail> split_depot_path_detail(std::string_view line);

// A summary "3 files reverted." as "3 reverted", for `word` in lower case;
// none when the line is no such count.
std::optional<std::string> parse_files_count_line(std::string_view line, std::string_view word);

// The positions (from 0) of the lines that are a depot path: trimmed, they
// begin with "//" and hold no blank (other white space does not count).
std::vector<std::size_t> depot_path_line_indices(std::span<const std::string_view> lines);

}  // namespace zantibrel::vcs_p4

// The line functions the bzr command parsers share: revision counts and raw lines.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "plugins/vcs/shared/block_support/trimmed_lines.hpp"
#include "plugins/vcs/shared/document/document.hpp"

namespace zantibrel::vcs_bzr {

// The line functions the bzr command parsers share.

// The count of a line such as "Pulled 3 revisions." for the prefix
// "Pulled ": the first word after the prefix as an unsigned decimal.
std::optional<std::uint64_t> parse_bzr_revision_count_line(std::string_view line, std::string_view prefix);

// The count of a "Total 10 revisions" line.
std::optional<std::uint64_t> parse_bzr_total_revisions_line(std::string_view line);

// A line the parsers do not read, with its white space runs made single blanks.
VcsDocLine bzr_raw_line(std::string_view line);

}  // namespace zantibrel::vcs_bzr

#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "core/utils/line_rules.hpp"
#include "core/utils/unicode_space.hpp"
#include "plugins/vcs_block_support/block_line_scan.hpp"
#include "plugins/vcs_document/document.hpp"

namespace zantibrel::vcs_bzr {

// The line functions the bzr command parsers share.

// Calls visit(raw, trimmed) for every line whose trimmed form is not blank:
// `raw` is the line without its carriage returns at the end, `trimmed` the
// same without white space at either end.
template <class Visit>
void for_each_bzr_line(std::string_view text, Visit&& visit) {
    for_each_line_piece(text, [&](const LinePiece& piece) {
        const std::string_view raw = without_trailing_carriage_returns(piece.content);
        const std::string_view trimmed = trim_unicode_space(raw);
        if (!trimmed.empty()) visit(raw, trimmed);
    });
}

// The count of a line such as "Pulled 3 revisions." for the prefix
// "Pulled ": the first word after the prefix as an unsigned decimal.
std::optional<std::uint64_t> parse_bzr_revision_count_line(std::string_view line, std::string_view prefix);

// The count of a "Total 10 revisions" line.
std::optional<std::uint64_t> parse_bzr_total_revisions_line(std::string_view line);

// A line the parsers do not read, with its white space runs made single blanks.
VcsDocLine bzr_raw_line(std::string_view line);

}  // namespace zantibrel::vcs_bzr

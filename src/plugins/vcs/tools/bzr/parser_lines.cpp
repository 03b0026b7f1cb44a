// The line functions the bzr command parsers share: revision counts and raw lines.
#include "plugins/vcs/tools/bzr/parser_lines.hpp"

#include "plugins/plugin_support/text_helpers.hpp"
#include "plugins/vcs/shared/document/inline_whitespace.hpp"

namespace zantibrel::vcs_bzr {

std::optional<std::uint64_t> parse_bzr_revision_count_line(std::string_view line, std::string_view prefix) {
    if (!line.starts_with(prefix)) return std::nullopt;
    return parse_unsigned_decimal(text_before_space(trim_unicode_space(line.substr(prefix.size()))));
}

std::optional<std::uint64_t> parse_bzr_total_revisions_line(std::string_view line) {
    return parse_bzr_revision_count_line(line, "Total ");
}

VcsDocLine bzr_raw_line(std::string_view line) { return VcsDocLine::Raw{collapse_inline_whitespace(line)}; }

}  // namespace zantibrel::vcs_bzr

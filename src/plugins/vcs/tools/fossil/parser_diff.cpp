// The fossil diff command parser.
#include <array>
#include <string>

#include "plugins/vcs/shared/block_support/record_parsers.hpp"
#include "plugins/vcs/shared/document/vcs_path_token.hpp"
#include "plugins/vcs/tools/fossil/parser.hpp"

namespace zantibrel::vcs_fossil {
namespace {

// "Index: path" as the "DIFF://path" line every tool's diff opens a file
// with; none when no path follows.
std::optional<VcsDocLine> read_index_header(std::string_view line) {
    static constexpr std::string_view kIndex = "Index: ";
    if (!line.starts_with(kIndex)) return std::nullopt;
    const std::string_view path = trim_unicode_space(line.substr(kIndex.size()));
    if (!looks_like_vcs_path(path)) return std::nullopt;
    std::string header("DIFF://");
    header += path;
    return VcsDocLine::Raw{std::move(header)};
}

}  // namespace

std::optional<VcsDocument> FossilDiffParser::parse(std::string_view text) const {
    static constexpr std::array<std::string_view, 2> kSkip{"fossil diff", "fossil gdiff"};
    return parse_diff_records(text, kSkip, read_index_header, nullptr);
}

}  // namespace zantibrel::vcs_fossil

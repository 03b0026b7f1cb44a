// The darcs diff command parser: index headers and hunk records.
#include <algorithm>
#include <array>
#include <string>

#include "plugins/vcs/tools/darcs/parser.hpp"
#include "base/utils/ascii_classes.hpp"
#include "plugins/vcs/shared/block_support/record_parsers.hpp"

namespace zantibrel::vcs_darcs {
namespace {

// Reads darcs diff output by giving parse_diff_records two line readers, one for "Index: " headers
// and one for hunk records. Each reader returns none for a line that is not its own. The hunk
// reader is also used by the status and whatsnew parsers, so a change to it reaches all three.
std::optional<VcsDocLine> read_index_header(std::string_view line) {
    static constexpr std::string_view kIndex = "Index: ";
    if (!line.starts_with(kIndex)) return std::nullopt;
    const std::string path(trim_unicode_space(line.substr(kIndex.size())));
    // The header names a single path, which fills both sides of the diff header.
    return VcsDocLine::DiffHeader{path, path};
}

}  // namespace

std::optional<VcsDocLine> parse_darcs_hunk_record(std::string_view line) {
    static constexpr std::string_view kHunk = "hunk ";
    line = trim_unicode_space(line);
    if (!line.starts_with(kHunk)) return std::nullopt;
    const auto [path, after_path] = split_first_token(trim_start_unicode_space(line.substr(kHunk.size())));
    if (path.empty()) return std::nullopt;
    // The line number says where in the file the hunk stands.
    const std::string_view line_number = split_first_token(trim_start_unicode_space(after_path)).first;
    std::string record(path);
    // The emptiness test is needed because all_of holds for an empty range. "hunk ./a.c 12" gives
    // "./a.c 12", while "hunk ./a.c" and "hunk ./a.c 12x" both give "./a.c".
    if (!line_number.empty() && std::all_of(line_number.begin(), line_number.end(), is_ascii_digit)) {
        record.append(" ").append(line_number);
    }
    return VcsDocLine::StatusPath{"", std::move(record)};
}

std::optional<VcsDocument> DarcsDiffParser::parse(std::string_view text) const {
    static constexpr std::array<std::string_view, 1> kSkip{"darcs diff"};
    return parse_diff_records(text, kSkip, read_index_header, parse_darcs_hunk_record);
}

}  // namespace zantibrel::vcs_darcs

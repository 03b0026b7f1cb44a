// The svn merge command parser.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "plugins/vcs/shared/document/document.hpp"

namespace zantibrel::vcs_svn {

// svn merge: "merge r5..r7" for each merged range, "[merge] src/a.c" for the
// "-- merged: …" status lines, the letter columns of each path it touched as
// a status and path, path lines as paths, any other line as written.
class SvnMergeParser final : public VcsCommandParser {
public:
    std::optional<VcsDocument> parse(std::string_view text) const override;
};

// "Merging r5 through r7." gives "merge r5..r7".
std::optional<std::string> compact_svn_merge_revision_line(std::string_view line);

// "-- Conflicted: 'src/b.c'" gives the word "conflict" and the path.
std::optional<std::pair<std::string, std::string>> parse_svn_merge_path_line(std::string_view line);

}  // namespace zantibrel::vcs_svn

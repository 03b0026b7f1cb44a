// The git diff command parser, and whether a diff was asked for a listing of names.
#pragma once

#include <optional>
#include <string_view>

#include "plugins/vcs/shared/document/document.hpp"

namespace zantibrel::vcs_git {

// Whether a git diff was asked for a listing of names: read from the very
// first line of the output (the echoed command), blank or not.
struct GitDiffListing {
    bool name_only = false;
    bool name_status = false;
    bool any() const { return name_only || name_status; }
};
GitDiffListing git_diff_listing(std::string_view text);

// git diff: one "DIFF://" line per file, its hunks up to 100 counted lines
// with "<TRUNCATED> N lines" after a file that had N more, the diffstat lines, and the
// entries of a name-only or name-status listing.
class GitDiffParser final : public VcsCommandParser {
public:
    std::optional<VcsDocument> parse(std::string_view text) const override;
};

}  // namespace zantibrel::vcs_git

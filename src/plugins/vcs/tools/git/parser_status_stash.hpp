// git status and stash parsers: long and short status forms, and the stash.
#pragma once

#include <optional>
#include <string_view>

#include "plugins/vcs/shared/document/document.hpp"

namespace zantibrel::vcs_git {

// git status in its long form (section headers and labelled paths) and its
// short form ("## " branch line and code letters): the branch, how far it is
// ahead or behind, and one status letter and path per entry.
class GitStatusParser final : public VcsCommandParser {
public:
    std::optional<VcsDocument> parse(std::string_view text) const override;
};

// git stash: its own summary lines ("Saved ...", the diffstat), then the
// status report that push and pop end with, read by the status parser.
class GitStashParser final : public VcsCommandParser {
public:
    std::optional<VcsDocument> parse(std::string_view text) const override;
};

}  // namespace zantibrel::vcs_git

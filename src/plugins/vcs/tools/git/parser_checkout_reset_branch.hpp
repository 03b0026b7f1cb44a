// The git checkout, switch, restore, reset and branch command parsers.
#pragma once

#include <optional>
#include <string_view>

#include "plugins/vcs/shared/document/document.hpp"

namespace zantibrel::vcs_git {

// git checkout: the branch switched to ("*" before a new one), the previous
// HEAD as "BR:prev@{id}"; hints dropped, other lines kept.
class GitCheckoutParser final : public VcsCommandParser {
public:
    std::optional<VcsDocument> parse(std::string_view text) const override;
};

// git switch: as checkout, but its hints are kept.
class GitSwitchParser final : public VcsCommandParser {
public:
    std::optional<VcsDocument> parse(std::string_view text) const override;
};

// git restore: "Restored: {path}" and "Discarded: {path}", other lines kept.
class GitRestoreParser final : public VcsCommandParser {
public:
    std::optional<VcsDocument> parse(std::string_view text) const override;
};

// git reset: the commit reset to and the short-status entries left unstaged.
class GitResetParser final : public VcsCommandParser {
public:
    std::optional<VcsDocument> parse(std::string_view text) const override;
};

// git branch: the listing, the current branch's marker followed by one blank.
class GitBranchParser final : public VcsCommandParser {
public:
    std::optional<VcsDocument> parse(std::string_view text) const override;
};

}  // namespace zantibrel::vcs_git

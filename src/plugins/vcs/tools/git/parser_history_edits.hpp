// The git merge, rebase, revert, cherry-pick and bisect command parsers.
#pragma once

#include <optional>
#include <string_view>

#include "plugins/vcs/shared/document/document.hpp"

namespace zantibrel::vcs_git {

// The commands that combine or replay history. Each drops the echoed command
// and git's hints and writes error and conflict lines short ("!fatal:",
// "!CONFLICT:{path}").

// git merge: every other line kept.
class GitMergeParser final : public VcsCommandParser {
public:
    std::optional<VcsDocument> parse(std::string_view text) const override;
};

// git rebase: "AP:{subject}" per applied commit, "OK:rebase" at success; the
// instruction sheet's comment lines dropped.
class GitRebaseParser final : public VcsCommandParser {
public:
    std::optional<VcsDocument> parse(std::string_view text) const override;
};

// git revert: full commit ids cut to 10 digits, the diffstat shortened;
// conflicts are not rewritten.
class GitRevertParser final : public VcsCommandParser {
public:
    std::optional<VcsDocument> parse(std::string_view text) const override;
};

// git cherry-pick: errors, one "From "/"To " header, ref updates, commit
// summaries and the known progress lines; whatever else it prints is dropped.
class GitCherryPickParser final : public VcsCommandParser {
public:
    std::optional<VcsDocument> parse(std::string_view text) const override;
};

// git bisect: the branch it lands on as "BR:{name}", every other line kept.
class GitBisectParser final : public VcsCommandParser {
public:
    std::optional<VcsDocument> parse(std::string_view text) const override;
};

// The text with every full 40-digit hexadecimal commit id cut to its first 10
// digits; a longer run of digits loses 30 of each whole 40 and keeps its tail.
std::string shorten_full_commit_ids(std::string_view text);

}  // namespace zantibrel::vcs_git

// The bzr command parsers: diff, pull, push, merge, branch and resolve.
#pragma once

#include <optional>
#include <string_view>

#include "plugins/vcs/shared/document/document.hpp"

namespace zantibrel::vcs_bzr {

// The bzr command parsers. Each reads the non-blank lines of one command's
// output; a line it does not recognise becomes a `Raw` line.

// bzr diff: "=== modified file 'a.c'" as "DIFF://a.c", hunk lines as written.
class BzrDiffParser final : public VcsCommandParser {
public:
    std::optional<VcsDocument> parse(std::string_view text) const override;
};

// bzr pull: one leading "pull 3/10 revs" line from the revision counts.
class BzrPullParser final : public VcsCommandParser {
public:
    std::optional<VcsDocument> parse(std::string_view text) const override;
};

// bzr push: one leading "push TARGET" or "push: no remote" line.
class BzrPushParser final : public VcsCommandParser {
public:
    std::optional<VcsDocument> parse(std::string_view text) const override;
};

// bzr merge: "merge SOURCE", the merged paths, "applied".
class BzrMergeParser final : public VcsCommandParser {
public:
    std::optional<VcsDocument> parse(std::string_view text) const override;
};

// bzr branch: one leading "branch TARGET" line, "N revs" where it was told.
class BzrBranchParser final : public VcsCommandParser {
public:
    std::optional<VcsDocument> parse(std::string_view text) const override;
};

// bzr resolve: every path listed after "Resolved conflicts in:" as resolved.
class BzrResolveParser final : public VcsCommandParser {
public:
    std::optional<VcsDocument> parse(std::string_view text) const override;
};

// One shared instance of each parser: they hold no state, and the routers
// hand the same one to every command that takes it.
inline const BzrDiffParser kBzrDiffParser{};
inline const BzrPullParser kBzrPullParser{};
inline const BzrPushParser kBzrPushParser{};
inline const BzrMergeParser kBzrMergeParser{};
inline const BzrBranchParser kBzrBranchParser{};
inline const BzrResolveParser kBzrResolveParser{};

}  // namespace zantibrel::vcs_bzr

// The hg parsers of rollback, backout, tag, bookmarks, branches and phase.
#pragma once

#include <optional>
#include <string_view>

#include "plugins/vcs/shared/document/document.hpp"

namespace zantibrel::vcs_hg {

// The parsers of the commands that undo or reverse history and that name
// revisions.

// "rollback {target}", or "rollback" when no target was reported.
class HgRollbackParser final : public VcsCommandParser {
public:
    std::optional<VcsDocument> parse(std::string_view text) const override;
};

// "backout target: {rev}", the new changeset and its summary, "backed out".
class HgBackoutParser final : public VcsCommandParser {
public:
    std::optional<VcsDocument> parse(std::string_view text) const override;
};

// "tag: {name} {remark}".
class HgTagParser final : public VcsCommandParser {
public:
    std::optional<VcsDocument> parse(std::string_view text) const override;
};

// Each bookmark as "{*}{name} {target}", "*" marking the active one.
class HgBookmarksParser final : public VcsCommandParser {
public:
    std::optional<VcsDocument> parse(std::string_view text) const override;
};

// Each branch as "{name} {rev}", "~" after an inactive one.
class HgBranchesParser final : public VcsCommandParser {
public:
    std::optional<VcsDocument> parse(std::string_view text) const override;
};

// Each revision as "{rev} {phase}".
class HgPhaseParser final : public VcsCommandParser {
public:
    std::optional<VcsDocument> parse(std::string_view text) const override;
};

// One instance of each serves every caller.
inline const HgRollbackParser kHgRollbackParser{};
inline const HgBackoutParser kHgBackoutParser{};
inline const HgTagParser kHgTagParser{};
inline const HgBookmarksParser kHgBookmarksParser{};
inline const HgBranchesParser kHgBranchesParser{};
inline const HgPhaseParser kHgPhaseParser{};

}  // namespace zantibrel::vcs_hg

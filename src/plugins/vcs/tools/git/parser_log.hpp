// The git log command parser: full, one-line, graph, stat and patch forms, reflog and shortlog.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "plugins/vcs/shared/document/document.hpp"

namespace zantibrel::vcs_git {

// git log in its full, one-line, graph, stat and patch forms, git reflog and
// git shortlog: one summary line per commit ("0123456789 @dev 2024-01-05
// 14:03:09 [HEAD -> main, o/main] Fix parser"), its diffstat and reflog lines
// before it, and one line per shortlog author.
class GitLogParser final : public VcsCommandParser {
public:
    std::optional<VcsDocument> parse(std::string_view text) const override;
};

// A ref decoration "(HEAD -> main, origin/main, tag: rel-1.2)" written as
// "[HEAD -> main, o/main, t:rel-1.2]".
std::string compact_decoration(std::string_view decoration);

// A reflog line "HEAD@{2}: checkout: moving from main to feature/x" written
// as "HEAD@{2}: co:main->feature/x"; any other line trimmed.
std::string compact_reflog_checkout(std::string_view line);

}  // namespace zantibrel::vcs_git

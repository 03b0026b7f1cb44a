// The git blame command parser.
#pragma once

#include <optional>
#include <string_view>

#include "plugins/vcs/shared/document/document.hpp"

namespace zantibrel::vcs_git {

// git blame: the commit, author, date and time written once for each run of
// lines from one commit and author, "^ {line} {code}" for the rest of it.
class GitBlameParser final : public VcsCommandParser {
public:
    std::optional<VcsDocument> parse(std::string_view text) const override;
};

}  // namespace zantibrel::vcs_git

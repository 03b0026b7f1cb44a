// The svn diff command parser.
#pragma once

#include <optional>
#include <string_view>

#include "plugins/vcs/shared/document/document.hpp"

namespace zantibrel::vcs_svn {

// svn diff: each "Index:" block header becomes one "DIFF:" line, the file
// headers svn writes after it go, hunks and their lines stay, diffstat lines
// are shortened.
class SvnDiffParser final : public VcsCommandParser {
public:
    std::optional<VcsDocument> parse(std::string_view text) const override;
};

}  // namespace zantibrel::vcs_svn

// The git show command parser.
#pragma once

#include <optional>
#include <string_view>

#include "plugins/vcs/shared/document/document.hpp"

namespace zantibrel::vcs_git {

// git show: one summary line per commit (short id, author, date, message),
// one "DIFF://{path}" line per changed file, and the patch's hunk lines; the
// patch's file headers are left out.
class GitShowParser final : public VcsCommandParser {
public:
    std::optional<VcsDocument> parse(std::string_view text) const override;
};

}  // namespace zantibrel::vcs_git

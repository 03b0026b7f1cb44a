// The svn status command parser, also for svn commands without a parser of their own.
#pragma once

#include <optional>
#include <string_view>

#include "plugins/vcs/shared/document/document.hpp"

namespace zantibrel::vcs_svn {

// svn status, and every svn command without a parser of its own: status lines
// and bare paths as paths, the progress lines svn prints around them dropped,
// any other line kept as written.
class SvnStatusParser final : public VcsCommandParser {
public:
    std::optional<VcsDocument> parse(std::string_view text) const override;
};

}  // namespace zantibrel::vcs_svn

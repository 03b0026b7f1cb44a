// The svn list command parser.
#pragma once

#include <optional>
#include <string_view>

#include "plugins/vcs/shared/document/document.hpp"

namespace zantibrel::vcs_svn {

// svn list: each entry as its path; dated entries keep their columns with the
// byte size in K, M, G or T.
class SvnListParser final : public VcsCommandParser {
public:
    std::optional<VcsDocument> parse(std::string_view text) const override;
};

}  // namespace zantibrel::vcs_svn

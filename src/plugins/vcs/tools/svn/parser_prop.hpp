// The svn propget, proplist and propset command parser.
#pragma once

#include <optional>
#include <string_view>

#include "plugins/vcs/shared/document/document.hpp"

namespace zantibrel::vcs_svn {

// svn propget, proplist and propset: each "Properties on" block folds into one
// "PROPS:" line, each "property '…' set on '…'" into one status line.
class SvnPropParser final : public VcsCommandParser {
public:
    std::optional<VcsDocument> parse(std::string_view text) const override;
};

}  // namespace zantibrel::vcs_svn

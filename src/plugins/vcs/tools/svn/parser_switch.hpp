// The svn switch and relocate command parsers.
#pragma once

#include <optional>
#include <string_view>

#include "plugins/vcs/shared/document/document.hpp"

namespace zantibrel::vcs_svn {

// svn switch: the touched paths and the revision as for update; the new URL
// reads "switched" when it is the one the echoed command asked for.
class SvnSwitchParser final : public VcsCommandParser {
public:
    std::optional<VcsDocument> parse(std::string_view text) const override;
};

// svn relocate: "relocate: {old} -> {new}", or "relocated: {old}" when the new
// URL is the one the echoed command asked for.
class SvnRelocateParser final : public VcsCommandParser {
public:
    std::optional<VcsDocument> parse(std::string_view text) const override;
};

}  // namespace zantibrel::vcs_svn

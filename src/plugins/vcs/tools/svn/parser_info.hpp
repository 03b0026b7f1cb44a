// The svn info command parser.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "plugins/vcs/shared/document/document.hpp"

namespace zantibrel::vcs_svn {

// svn info: at most five lines, "[Path] …" and "[WCRoot] …", then the
// location, the revision fields and every other field, each joined with
// " | ".
class SvnInfoParser final : public VcsCommandParser {
public:
    std::optional<VcsDocument> parse(std::string_view text) const override;
};

// The document lines of svn info output: each well-known field once (the last
// value wins), the fields that add nothing dropped, dates and sizes shortened.
std::vector<VcsDocLine> compact_svn_info_records(std::string_view text);

}  // namespace zantibrel::vcs_svn

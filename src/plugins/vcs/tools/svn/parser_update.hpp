// The svn update command parser.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "plugins/vcs/shared/document/document.hpp"

namespace zantibrel::vcs_svn {

// svn update: each touched path with a one-letter status ("M" for updated and
// merged, "!" for a conflict), the revision reached as "r{}", file counts
// shortened.
class SvnUpdateParser final : public VcsCommandParser {
public:
    std::optional<VcsDocument> parse(std::string_view text) const override;
};

// "Updated 3 files." gives "3 files".
std::optional<std::string> compact_svn_file_count_line(std::string_view line);

}  // namespace zantibrel::vcs_svn

// The svn log command parser.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "plugins/vcs/shared/document/document.hpp"

namespace zantibrel::vcs_svn {

// svn log: one line per revision, "r{rev} | {author} | {date}", with its
// message after " | CM:". Separators and the changed-path lists of verbose
// output go; lines before the first revision stay one by one.
class SvnLogParser final : public VcsCommandParser {
public:
    std::optional<VcsDocument> parse(std::string_view text) const override;
};

// The short form of a log header's date: "2024-01-15 10:30:45 +0000 (Mon, 15
// Jan 2024)" gives "2024-01-15 10:30".
std::string compact_log_date_value(std::string_view date);

}  // namespace zantibrel::vcs_svn
